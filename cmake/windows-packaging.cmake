# What the Windows build installs beside the programs and the library, and the ZIP of it
# all made by CPack (included by the top CMakeLists.txt on Windows):
#   cmake --build build-win64 && (cd build-win64 && cpack -G ZIP)
# The ZIP holds one folder, vantix-<version>-win64 (or -win32):
#   bin/      dpload32.exe, dptest32.exe, pinbus-sim.exe, pbus32.dll, and in the 64-bit
#             build with the desktop program (-DVANTIX_GUI=ON) vxloader.exe
#   lib/      libpbus32.dll.a (MinGW), pbus32.lib (Microsoft's linker), pbus32.def
#   include/  pbus32.h
#   doc/      README.txt (Windows), LICENSE.txt, the manual pages as text; with the desktop
#             program its user's guide (vx4help.html, bringup.html, guide.css, images/)
#   examples/ demo.hex

set(VANTIX_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(VANTIX_WINDOWS_DOCDIR doc)
# The documentation folder as seen from the programs' folder: vxloader finds its guide there.
set(VANTIX_DOCDIR_FROM_BINDIR ../${VANTIX_WINDOWS_DOCDIR})

# A text file for Windows: CR LF line ends. Each call adds the made file to the build
# (target vantix_windows_texts) and returns its path.
add_custom_target(vantix_windows_texts ALL)
function(vantix_windows_text source name output_var)
  set(output ${CMAKE_BINARY_DIR}/windows-texts/${name})
  add_custom_command(OUTPUT ${output}
                     COMMAND ${CMAKE_COMMAND} -DINPUT=${source} -DOUTPUT=${output}
                             -P ${PROJECT_SOURCE_DIR}/cmake/crlf-text.cmake
                     DEPENDS ${source} ${PROJECT_SOURCE_DIR}/cmake/crlf-text.cmake VERBATIM)
  string(MAKE_C_IDENTIFIER "vantix_text_${name}" target)
  add_custom_target(${target} DEPENDS ${output})
  add_dependencies(vantix_windows_texts ${target})
  set(${output_var} ${output} PARENT_SCOPE)
endfunction()

# A manual page as plain text (groff on the build machine), CR LF line ends.
function(vantix_man_page_text page output_var)
  get_filename_component(stem ${page} NAME_WE)
  set(plain ${CMAKE_BINARY_DIR}/windows-texts/${stem}.man.txt)
  find_program(VANTIX_GROFF groff REQUIRED)
  add_custom_command(OUTPUT ${plain}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/windows-texts
                     COMMAND ${CMAKE_COMMAND} -E env GROFF_NO_SGR=1
                             ${VANTIX_GROFF} -t -man -Tascii -P-bcou ${page} > ${plain}
                     DEPENDS ${page} VERBATIM)
  vantix_windows_text(${plain} ${stem}.txt text)
  set(${output_var} ${text} PARENT_SCOPE)
endfunction()

vantix_windows_text(${VANTIX_PACKAGING_DIR}/windows/README.txt README.txt readme_txt)
vantix_windows_text(${PROJECT_SOURCE_DIR}/LICENSE LICENSE.txt license_txt)
install(FILES ${readme_txt} ${license_txt} DESTINATION ${VANTIX_WINDOWS_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/examples/demo.hex DESTINATION examples)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME vantix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Vantix authors")
if(VANTIX_GUI)
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "host software for ROM emulators on a parallel port: \
pbus32.dll, the console tools and the desktop program")
else()
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
      "host software for ROM emulators on a parallel port: pbus32.dll and the console tools")
endif()
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(CPACK_PACKAGE_FILE_NAME vantix-${PROJECT_VERSION}-win32)
else()
  set(CPACK_PACKAGE_FILE_NAME vantix-${PROJECT_VERSION}-win64)
endif()
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
include(CPack)
