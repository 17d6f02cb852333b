# pbus32.dll (included by pinbus/CMakeLists.txt on Windows).
#
# The DLL exports exactly the names in pinbus/pbus32.def, undecorated. Its functions are
# __stdcall (PBUS32_CALL in pbus32.h): on 32-bit x86 their symbols carry the size of their
# arguments (_pb_init@8), so there the .def the linker gets is made from the objects with
# those sizes, and --kill-at strips them from the exported names; callers' references keep
# them, and the import libraries map one to the other. On x86-64 nothing is decorated and
# pbus32.def is used as it is.
#
# Import libraries, both made from that .def with -k (import by the plain name):
# libpbus32.dll.a for MinGW (MinGW's dlltool; it replaces the one the linker writes, whose
# symbols --kill-at would have stripped as well) and pbus32.lib for Microsoft's linker
# (llvm-dlltool, else MinGW's dlltool).

set(PBUS32_DEF ${CMAKE_CURRENT_SOURCE_DIR}/pbus32.def)
set_target_properties(pbus32 PROPERTIES PREFIX "" IMPORT_PREFIX "lib" IMPORT_SUFFIX ".dll.a")

if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(pbus32_link_def ${CMAKE_CURRENT_BINARY_DIR}/pbus32-stdcall.def)
  add_custom_command(TARGET pbus32 PRE_LINK
    COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DDEF=${PBUS32_DEF} -DOUTPUT=${pbus32_link_def}
            "-DOBJECTS=$<TARGET_OBJECTS:pbus32_objects>" -P ${PROJECT_SOURCE_DIR}/cmake/stdcall-def.cmake
    VERBATIM)
  target_link_options(pbus32 PRIVATE ${pbus32_link_def} -Wl,--kill-at)
  set_property(TARGET pbus32 APPEND PROPERTY LINK_DEPENDS ${PBUS32_DEF})
  set(pbus32_machine i386)
else()
  set(pbus32_link_def ${PBUS32_DEF})
  target_sources(pbus32 PRIVATE ${PBUS32_DEF})
  set(pbus32_machine i386:x86-64)
endif()

find_program(VANTIX_LLVM_DLLTOOL NAMES llvm-dlltool llvm-dlltool-16 llvm-dlltool-15 llvm-dlltool-14)
set(pbus32_msvc_lib $<TARGET_LINKER_FILE_DIR:pbus32>/pbus32.lib)
if(VANTIX_LLVM_DLLTOOL)
  set(pbus32_dlltool ${VANTIX_LLVM_DLLTOOL} -m ${pbus32_machine})
elseif(CMAKE_DLLTOOL)
  set(pbus32_dlltool ${CMAKE_DLLTOOL})
else()
  message(FATAL_ERROR "Neither llvm-dlltool nor dlltool found: pbus32.lib cannot be made")
endif()
if(NOT CMAKE_DLLTOOL)
  message(FATAL_ERROR "MinGW's dlltool not found: libpbus32.dll.a cannot be made")
endif()
add_custom_command(TARGET pbus32 POST_BUILD
  COMMAND ${CMAKE_DLLTOOL} -d ${pbus32_link_def} -D pbus32.dll -l $<TARGET_LINKER_FILE:pbus32> -k
  COMMAND ${pbus32_dlltool} -d ${pbus32_link_def} -D pbus32.dll -l ${pbus32_msvc_lib} -k
  COMMENT "Import libraries: libpbus32.dll.a (MinGW), pbus32.lib (Microsoft's linker)"
  VERBATIM)

install(FILES ${pbus32_msvc_lib} ${PBUS32_DEF} DESTINATION ${CMAKE_INSTALL_LIBDIR})
