# What an installation holds beside the programs (desktop entry, icons, copyright, change
# log, the user's guide, shell completion) and the Debian package of it all made by CPack:
#   cmake --build build --target package        (or: cd build && cpack -G DEB)
# The package installs below /usr; `cmake --install` installs the same set below its prefix.

set(VANTIX_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

# The documentation folder as seen from the programs' folder (../share/doc/vantix): vxloader
# finds its guide there, and a program folder beside it marks an installed copy.
file(RELATIVE_PATH VANTIX_DOCDIR_FROM_BINDIR ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DOCDIR})

# Debian wants the change log and the manual pages compressed, reproducibly (gzip -n: no
# name, no time stamp). Each call adds the compressed file to the build (target
# vantix_compressed) and returns its path.
add_custom_target(vantix_compressed ALL)
function(vantix_gzip source output_var)
  get_filename_component(name ${source} NAME)
  set(output ${CMAKE_BINARY_DIR}/compressed/${name}.gz)
  add_custom_command(OUTPUT ${output}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/compressed
                     COMMAND gzip -9 -n -c ${source} > ${output}
                     DEPENDS ${source} VERBATIM)
  string(MAKE_C_IDENTIFIER "vantix_gz_${name}" target)
  add_custom_target(${target} DEPENDS ${output})
  add_dependencies(vantix_compressed ${target})
  set(${output_var} ${output} PARENT_SCOPE)
endfunction()

# The desktop entry and the icon in the hicolor theme (the PNGs are rendered from the SVG by
# scripts/render-icons and kept in the repository).
install(FILES ${VANTIX_PACKAGING_DIR}/vxloader.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VANTIX_PACKAGING_DIR}/icons/vxloader.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${VANTIX_PACKAGING_DIR}/icons/${size}/vxloader.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# Bash completion of pinbus-sim's commands, loaded on demand by bash-completion.
install(FILES ${VANTIX_PACKAGING_DIR}/pinbus-sim.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME pinbus-sim)

# The guide's entry for the desktop's documentation browsers (doc-base).
install(FILES ${VANTIX_PACKAGING_DIR}/vantix-guide.doc-base DESTINATION ${CMAKE_INSTALL_DATADIR}/doc-base
        RENAME vantix-guide)

# The documentation folder: copyright and change log (the user's guide is installed by
# docs/).
vantix_gzip(${VANTIX_PACKAGING_DIR}/changelog changelog_gz)
install(FILES ${VANTIX_PACKAGING_DIR}/copyright ${changelog_gz}
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Vantix developers")
set(CPACK_PACKAGE_CONTACT "Vantix developers <vantix@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "host software for ROM emulators on a parallel port")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The extended description, one paragraph per line; CPack indents it and writes the empty
# lines as " .".
set(CPACK_PACKAGE_DESCRIPTION
    "A ROM emulator plugs into a target board's ROM socket and presents a RAM image
to the target as if it were an EPROM; up to 31 of them hang on one PC parallel
printer port as a daisy chain. Vantix loads images into them, reads them back
and verifies them, configures them and watches the target.

This package holds the desktop program vxloader (projects of binary and HEX
files, one-click download and verify from the system tray, a hex editor that
writes through to the emulators, a hardware monitor), the console loader
dpload32, the self-test program dptest32, the bus library libpbus32 with its
header, and pinbus-sim, which makes simulated emulator racks so that all of it
can be tried without hardware. The port is reached through ppdev.")
# Dependencies from the binaries. The bus library's shlibs file and the ldconfig trigger
# are written here rather than by CPack, whose own way calls ldconfig from maintainer
# scripts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/packaging/shlibs
     CONTENT "libpbus32 $<TARGET_PROPERTY:pbus32,SOVERSION> vantix (>= ${PROJECT_VERSION})\n")
file(WRITE ${CMAKE_BINARY_DIR}/packaging/triggers "activate-noawait ldconfig\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/packaging/shlibs
                                       ${CMAKE_BINARY_DIR}/packaging/triggers)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
