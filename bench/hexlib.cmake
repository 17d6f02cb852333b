# hex_convert: the loader's HEX-to-image conversion as a program of its own, timed as a
# whole process against srec_cat and objcopy by hex_compare.sh.
add_executable(hex_convert ${CMAKE_CURRENT_LIST_DIR}/hex_convert.cpp)
target_link_libraries(hex_convert PRIVATE pbus32)
