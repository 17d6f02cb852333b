# The hardware monitor against a simulated rack: burst reading and formatting, poll rate,
# CPU use of the idle program with the monitor shown.
if(TARGET vantix_gui_program_fixture)
  add_executable(monitor_measure ${CMAKE_CURRENT_LIST_DIR}/monitor_measure.cpp)
  target_link_libraries(monitor_measure PRIVATE vantix_gui_program_fixture)
endif()
