# The hex editor: scrolling a 1 MiB image page by page and one edit written through to a
# simulated emulator.
if(TARGET vantix_gui_program_fixture AND TARGET benchmark::benchmark)
  add_executable(editor_scroll ${CMAKE_CURRENT_LIST_DIR}/editor_scroll.cpp)
  target_link_libraries(editor_scroll PRIVATE vantix_gui_program_fixture benchmark::benchmark)
endif()
