# Shared part of the MinGW-w64 toolchain files; VANTIX_MINGW_TRIPLE names the target.
set(CMAKE_SYSTEM_NAME Windows)
string(REGEX REPLACE "-.*" "" CMAKE_SYSTEM_PROCESSOR ${VANTIX_MINGW_TRIPLE})

set(CMAKE_C_COMPILER ${VANTIX_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VANTIX_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${VANTIX_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${VANTIX_MINGW_TRIPLE}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${VANTIX_MINGW_TRIPLE}-ranlib CACHE FILEPATH "")
set(CMAKE_NM ${VANTIX_MINGW_TRIPLE}-nm CACHE FILEPATH "")
set(CMAKE_DLLTOOL ${VANTIX_MINGW_TRIPLE}-dlltool CACHE FILEPATH "")
set(CMAKE_STRIP ${VANTIX_MINGW_TRIPLE}-strip CACHE FILEPATH "")
set(CMAKE_OBJDUMP ${VANTIX_MINGW_TRIPLE}-objdump CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${VANTIX_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ runtimes (libgcc, libstdc++, winpthread) are linked into each program and
# into pbus32.dll, so nothing but system DLLs is needed beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# Programs built here run under Wine when a test runs them (64-bit Wine only: a machine
# without 32-bit x86 support cannot run the i686 build). VANTIX_WINE may name another.
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
  find_program(VANTIX_WINE NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
  find_program(VANTIX_WINE NAMES wine64 wine)
  if(VANTIX_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${VANTIX_WINE})
  endif()
endif()
