# The transfer engine of vxloader beside dpload32 on the same simulated rack.
if(TARGET vantix_gui_program_fixture AND TARGET dpload32)
  add_executable(transfer_engine_compare ${CMAKE_CURRENT_LIST_DIR}/transfer_engine_compare.cpp)
  target_link_libraries(transfer_engine_compare PRIVATE vantix_gui_program_fixture)
  target_compile_definitions(transfer_engine_compare
                             PRIVATE DPLOAD32_PATH="$<TARGET_FILE:dpload32>")
  add_dependencies(transfer_engine_compare dpload32)
endif()
