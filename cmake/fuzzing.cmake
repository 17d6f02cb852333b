# Fuzz targets: libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer, each run by
# ctest for a bounded time. libFuzzer needs clang++, and the project is usually built with
# g++; so the fuzz targets live in a second build of this same source tree, configured with
# clang++ in <build>/fuzz (VANTIX_FUZZ_HARNESSES). There they are ordinary executables that
# link the project's own libraries, with their include paths and definitions; this build
# runs that one as an external project and registers the tests. It exists only when a
# clang++ that links -fsanitize=fuzzer is found (Debian: clang and libclang-rt-14-dev).
include_guard(GLOBAL)

option(VANTIX_FUZZ "Build the fuzz targets when clang++ with libFuzzer is found" ON)
# Set in the clang build only: it builds the harnesses instead of registering tests.
option(VANTIX_FUZZ_HARNESSES "Internal: this is the clang build of the fuzz targets" OFF)

set(VANTIX_FUZZ_AVAILABLE OFF)
if(VANTIX_FUZZ AND NOT VANTIX_FUZZ_HARNESSES AND NOT WIN32)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set(VANTIX_FUZZ_CXX ${CMAKE_CXX_COMPILER})
  else()
    find_program(VANTIX_FUZZ_CXX NAMES clang++ clang++-19 clang++-18 clang++-17 clang++-16
                                       clang++-15 clang++-14)
  endif()
  if(VANTIX_FUZZ_CXX)
    set(probe ${CMAKE_BINARY_DIR}/fuzz_probe.cpp)
    file(WRITE ${probe} "#include <cstddef>\n#include <cstdint>\n"
                        "extern \"C\" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n")
    execute_process(COMMAND ${VANTIX_FUZZ_CXX} -fsanitize=fuzzer,address,undefined ${probe}
                            -o ${probe}.out
                    RESULT_VARIABLE probe_result OUTPUT_QUIET ERROR_QUIET)
    if(probe_result EQUAL 0)
      set(VANTIX_FUZZ_AVAILABLE ON)
    endif()
  endif()
  if(VANTIX_FUZZ_AVAILABLE)
    include(ExternalProject)
    set(VANTIX_FUZZ_BINARY_DIR ${CMAKE_BINARY_DIR}/fuzz)
    # Always handed to the inner build, whose own ninja decides what is out of date.
    ExternalProject_Add(vantix_fuzz_build
      SOURCE_DIR ${PROJECT_SOURCE_DIR}
      BINARY_DIR ${VANTIX_FUZZ_BINARY_DIR}
      CMAKE_GENERATOR Ninja
      CMAKE_ARGS -DCMAKE_CXX_COMPILER=${VANTIX_FUZZ_CXX}
                 -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g1 -O1"
                 -DVANTIX_FUZZ_HARNESSES=ON -DVANTIX_FUZZ=OFF -DVANTIX_BENCHMARKS=OFF
                 -DVANTIX_GUI=${VANTIX_GUI}
      BUILD_COMMAND ${CMAKE_COMMAND} --build ${VANTIX_FUZZ_BINARY_DIR} --target fuzz_targets
      INSTALL_COMMAND ""
      BUILD_ALWAYS ON
      USES_TERMINAL_BUILD ON)
  else()
    message(STATUS "No clang++ with libFuzzer: the fuzz targets are not built "
                   "(install clang and libclang-rt-dev)")
  endif()
endif()

if(VANTIX_FUZZ_HARNESSES)
  # Everything the harnesses link is instrumented for coverage and sanitized.
  add_compile_options(-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
  if(NOT TARGET fuzz_targets)
    add_custom_target(fuzz_targets)
  endif()
endif()

# vantix_fuzz_target(<name> HARNESS <file> LINK <targets>... [SECONDS <s>] [MAX_LEN <bytes>])
#
# The clang build makes <name>_fuzzer from the harness, linked with the given project
# libraries. Here, beside the harness, fuzz_seeds/ holds its seed inputs and
# fuzz_regressions/ every input that ever failed; the ctest entry <name>_fuzz runs them,
# then new inputs for SECONDS (default 15); new corpus entries and crashing inputs go to the
# binary folder. One input running 30 s is a hang (inputs take milliseconds; the limit leaves
# room for a loaded machine). The run starts from a fixed random seed so that a failure
# reproduces; longer runs with fresh seeds are scripts/fuzz-explore.
function(vantix_fuzz_target name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "HARNESS;SECONDS;MAX_LEN" "LINK")
  if(VANTIX_FUZZ_HARNESSES)
    add_executable(${name}_fuzzer ${arg_HARNESS})
    target_link_libraries(${name}_fuzzer PRIVATE ${arg_LINK})
    target_link_options(${name}_fuzzer PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzz_targets ${name}_fuzzer)
    return()
  endif()
  if(NOT VANTIX_FUZZ_AVAILABLE)
    return()
  endif()
  if(NOT arg_SECONDS)
    set(arg_SECONDS 15)
  endif()
  if(NOT arg_MAX_LEN)
    set(arg_MAX_LEN 4096)
  endif()

  # The clang build mirrors this build's folders.
  file(RELATIVE_PATH folder ${CMAKE_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR})
  set(fuzzer ${VANTIX_FUZZ_BINARY_DIR}/${folder}/${name}_fuzzer)
  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
  set(artifacts ${CMAKE_CURRENT_BINARY_DIR}/${name}_artifacts)
  file(MAKE_DIRECTORY ${corpus} ${artifacts})
  set(inputs ${corpus})
  cmake_path(ABSOLUTE_PATH arg_HARNESS BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} OUTPUT_VARIABLE harness)
  cmake_path(GET harness PARENT_PATH harness_dir)
  foreach(inputs_folder fuzz_regressions fuzz_seeds)
    if(IS_DIRECTORY ${harness_dir}/${inputs_folder})
      list(APPEND inputs ${harness_dir}/${inputs_folder})
    endif()
  endforeach()
  add_test(NAME ${name}_fuzz
           COMMAND ${fuzzer} -seed=1 -max_total_time=${arg_SECONDS} -max_len=${arg_MAX_LEN} -timeout=30
                   -artifact_prefix=${artifacts}/ ${inputs})
  math(EXPR limit "${arg_SECONDS} * 2 + 60")
  set_tests_properties(${name}_fuzz PROPERTIES TIMEOUT ${limit})
endfunction()
