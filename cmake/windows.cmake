# The Windows build (MinGW-w64, cross-compiled on Linux with cmake/mingw-w64-*.cmake): the
# bus library pbus32.dll and the console programs; no benchmarks. The desktop program only
# when asked for (-DVANTIX_GUI=ON) against a static Qt 6 built for MinGW-w64, whose prefix
# CMAKE_PREFIX_PATH names; the host's moc, rcc and uic serve the cross build:
#   -DVANTIX_GUI=ON -DCMAKE_PREFIX_PATH=/opt/qt6-mingw64 -DQT_HOST_PATH=/usr
#   -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
# Tests run under Wine (the toolchain file sets it as the cross-compiling emulator).

if(NOT MINGW)
  message(FATAL_ERROR "The Windows build is made with MinGW-w64 (cmake/mingw-w64-*.cmake)")
endif()

# 32-bit x86 (the library as defined) or x86-64.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(VANTIX_WINDOWS_ARCH x86)
else()
  set(VANTIX_WINDOWS_ARCH x64)
endif()

# Programs and DLLs in one folder, as Windows finds a program's DLLs beside it.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

# Windows 7 and later; no min/max macros from <windows.h>.
# GCC 12 warns falsely about memcpy inside std::string (GCC bug 105329) in MinGW builds.
add_compile_options(-Wno-restrict)

add_compile_definitions(_WIN32_WINNT=0x0601 WINVER=0x0601 NOMINMAX WIN32_LEAN_AND_MEAN
                        UNICODE _UNICODE)

# No fuzz targets: they are Linux programs (clang with libFuzzer), built by the Linux build.
set(VANTIX_FUZZ OFF CACHE BOOL "Build the fuzz targets when clang++ with libFuzzer is found")

# GoogleTest built for Windows from sources (Debian package googletest).
if(BUILD_TESTING)
  set(VANTIX_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH
      "GoogleTest sources to build for Windows")
  if(NOT EXISTS ${VANTIX_GTEST_SOURCE_DIR}/CMakeLists.txt)
    message(FATAL_ERROR "No GoogleTest sources in ${VANTIX_GTEST_SOURCE_DIR} "
                        "(apt-get install googletest, or set VANTIX_GTEST_SOURCE_DIR)")
  endif()
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${VANTIX_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  if(NOT TARGET GTest::gtest)  # defined by GoogleTest itself since 1.11
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
endif()

# The desktop program against a static Qt for Windows. The toolchain file searches packages
# only below the MinGW-w64 root; the Qt prefix is searched as well.
if(VANTIX_GUI)
  if(NOT CMAKE_PREFIX_PATH)
    message(FATAL_ERROR "VANTIX_GUI on Windows needs a Qt 6 for MinGW-w64: "
                        "-DCMAKE_PREFIX_PATH=<its prefix>")
  endif()
  list(APPEND CMAKE_FIND_ROOT_PATH ${CMAKE_PREFIX_PATH})
  set(QT_HOST_PATH /usr CACHE PATH "Qt of the build machine, whose moc, rcc and uic are run")
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH
      "CMake packages of the build machine's Qt (Debian on x86-64)")
endif()
