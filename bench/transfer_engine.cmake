# The transfer engine of vxloader beside dpload32 on the same simulated rack.
if(TARGET vantix_gui_app AND TARGET vantix_gui_test_support AND TARGET vantix_test_support
   AND TARGET dpload32)
  add_executable(transfer_engine_compare ${CMAKE_CURRENT_LIST_DIR}/transfer_engine_compare.cpp)
  target_link_libraries(transfer_engine_compare PRIVATE vantix_gui_app vantix_gui_test_support
                                                        vantix_test_support)
  target_compile_definitions(transfer_engine_compare
                             PRIVATE DPLOAD32_PATH="$<TARGET_FILE:dpload32>")
  add_dependencies(transfer_engine_compare dpload32)
endif()
