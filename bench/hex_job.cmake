# hex_job_compare: the desktop program's HEX conversion job beside the loader's conversion,
# in one process on the same 16 MiB Intel HEX file (runs offscreen; see the program's head).
if(TARGET vantix_gui_app AND TARGET xt3ld)
  add_executable(hex_job_compare ${CMAKE_CURRENT_LIST_DIR}/hex_job_compare.cpp)
  target_link_libraries(hex_job_compare PRIVATE vantix_gui_app xt3ld)
endif()
