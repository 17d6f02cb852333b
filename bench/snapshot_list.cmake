# The snapshot list with its window shown (offscreen): appending many addresses, and a
# 2048-sample burst formatted and shown.
# The monitor's windows over the tests' stand-in workbench: no main window is needed.
if(TARGET vantix_gui_stand_in_workbench AND TARGET benchmark::benchmark)
  add_executable(snapshot_list_speed ${CMAKE_CURRENT_LIST_DIR}/snapshot_list_speed.cpp)
  target_link_libraries(snapshot_list_speed PRIVATE vantix_gui_monitor
                                                    vantix_gui_stand_in_workbench
                                                    benchmark::benchmark)
endif()
