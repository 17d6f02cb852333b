# Cross build for Windows on i686 with Debian's MinGW-w64 compiler, posix thread model
# (package g++-mingw-w64-i686-posix):
#   cmake -S . -B build-win32 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake
# The project's Windows settings (no desktop program, GoogleTest from sources, the
# runtime linked in) are in cmake/windows.cmake.
set(VANTIX_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
