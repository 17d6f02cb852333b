# A one-click project download with verify through vxloader beside dpload32.
if(TARGET vantix_gui_program_fixture AND TARGET dpload32)
  add_executable(workflow_compare ${CMAKE_CURRENT_LIST_DIR}/workflow_compare.cpp)
  target_link_libraries(workflow_compare PRIVATE vantix_gui_program_fixture)
  target_compile_definitions(workflow_compare PRIVATE DPLOAD32_PATH="$<TARGET_FILE:dpload32>")
  add_dependencies(workflow_compare dpload32)
endif()
