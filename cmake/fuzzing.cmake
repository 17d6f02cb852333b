# Fuzz targets: libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer, each run by
# ctest for a bounded time. The project is usually built with g++, so clang++ compiles the
# harness and the project sources it tests straight from source, beside the normal build.
# They are built only when a clang++ that links -fsanitize=fuzzer is found (Debian: clang and
# libclang-rt-14-dev).
option(VANTIX_FUZZ "Build the fuzz targets when clang++ with libFuzzer is found" ON)

set(VANTIX_FUZZ_FLAGS -std=c++20 -g -O1 -fPIC -fsanitize=address,undefined
                      -fno-sanitize-recover=all)
set(VANTIX_FUZZ_AVAILABLE OFF)
if(VANTIX_FUZZ)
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
    execute_process(COMMAND ${VANTIX_FUZZ_CXX} ${VANTIX_FUZZ_FLAGS} -fsanitize=fuzzer ${probe}
                            -o ${probe}.out
                    RESULT_VARIABLE probe_result OUTPUT_QUIET ERROR_QUIET)
    if(probe_result EQUAL 0)
      set(VANTIX_FUZZ_AVAILABLE ON)
    endif()
  endif()
  if(NOT VANTIX_FUZZ_AVAILABLE)
    message(STATUS "No clang++ with libFuzzer: the fuzz targets are not built "
                   "(install clang and libclang-rt-dev)")
  endif()
endif()

# vantix_fuzz_target(<name> HARNESS <file> [SOURCES <project sources>...]
#                    [INCLUDES <dirs>...] [QT] [SECONDS <s>] [MAX_LEN <bytes>])
#
# Builds <name>_fuzzer in the current binary folder from the harness and the given project
# sources, with Qt Core when QT is given; beside the harness, fuzz_seeds/ holds its seed
# inputs and fuzz_regressions/ every input that ever failed. Each source becomes one object,
# shared by the targets of the same folder. The ctest entry <name>_fuzz runs the regression
# inputs and the seeds, then new inputs for SECONDS (default 30); new corpus entries and
# crashing inputs go to the binary folder. One input running 30 s is a hang (inputs take
# milliseconds; the limit leaves room for a loaded machine). The test run starts from a fixed
# random seed so that a failure reproduces; longer runs with fresh seeds are
# scripts/fuzz-explore.
function(vantix_fuzz_target name)
  if(NOT VANTIX_FUZZ_AVAILABLE)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 arg "QT" "HARNESS;SECONDS;MAX_LEN" "SOURCES;INCLUDES")
  if(NOT arg_SECONDS)
    set(arg_SECONDS 30)
  endif()
  if(NOT arg_MAX_LEN)
    set(arg_MAX_LEN 4096)
  endif()

  set(flags ${VANTIX_FUZZ_FLAGS} -I${PROJECT_SOURCE_DIR})
  foreach(dir ${arg_INCLUDES})
    list(APPEND flags -I${dir})
  endforeach()
  set(libraries)
  if(arg_QT)
    # Qt's headers refuse code built without -fPIC; Qt itself stays uninstrumented.
    list(APPEND flags "-I$<JOIN:$<TARGET_PROPERTY:Qt6::Core,INTERFACE_INCLUDE_DIRECTORIES>,$<SEMICOLON>-I>")
    list(APPEND libraries $<TARGET_LINKER_FILE:Qt6::Core>)
  endif()

  set(harness ${CMAKE_CURRENT_SOURCE_DIR}/${arg_HARNESS})
  set(objects)
  foreach(source ${harness} ${arg_SOURCES})
    cmake_path(ABSOLUTE_PATH source NORMALIZE)
    cmake_path(RELATIVE_PATH source BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE relative)
    set(object ${CMAKE_CURRENT_BINARY_DIR}/fuzz_objects/${relative}.o)
    get_property(known DIRECTORY PROPERTY VANTIX_FUZZ_OBJECTS)
    if(NOT object IN_LIST known)
      set_property(DIRECTORY APPEND PROPERTY VANTIX_FUZZ_OBJECTS ${object})
      cmake_path(GET object PARENT_PATH object_dir)
      file(MAKE_DIRECTORY ${object_dir})
      # The harness alone carries libFuzzer's entry point; everything is instrumented for
      # coverage. The depfile keeps the object current with the headers it includes.
      add_custom_command(
        OUTPUT ${object}
        COMMAND ${VANTIX_FUZZ_CXX} ${flags} -fsanitize=fuzzer-no-link -MD -MF ${object}.d
                -c ${source} -o ${object}
        DEPENDS ${source}
        DEPFILE ${object}.d
        COMMENT "Compiling ${relative} for fuzzing"
        COMMAND_EXPAND_LISTS VERBATIM)
    endif()
    list(APPEND objects ${object})
  endforeach()

  set(fuzzer ${CMAKE_CURRENT_BINARY_DIR}/${name}_fuzzer)
  add_custom_command(
    OUTPUT ${fuzzer}
    COMMAND ${VANTIX_FUZZ_CXX} ${VANTIX_FUZZ_FLAGS} -fsanitize=fuzzer ${objects} ${libraries}
            -o ${fuzzer}
    DEPENDS ${objects}
    COMMENT "Linking the ${name} fuzz target with ${VANTIX_FUZZ_CXX}"
    COMMAND_EXPAND_LISTS VERBATIM)
  add_custom_target(${name}_fuzz ALL DEPENDS ${fuzzer})

  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
  set(artifacts ${CMAKE_CURRENT_BINARY_DIR}/${name}_artifacts)
  file(MAKE_DIRECTORY ${corpus} ${artifacts})
  set(inputs ${corpus})
  cmake_path(GET harness PARENT_PATH harness_dir)
  foreach(folder fuzz_regressions fuzz_seeds)
    if(IS_DIRECTORY ${harness_dir}/${folder})
      list(APPEND inputs ${harness_dir}/${folder})
    endif()
  endforeach()
  add_test(NAME ${name}_fuzz
           COMMAND ${fuzzer} -seed=1 -max_total_time=${arg_SECONDS} -max_len=${arg_MAX_LEN} -timeout=30
                   -artifact_prefix=${artifacts}/ ${inputs})
  math(EXPR limit "${arg_SECONDS} * 2 + 60")
  set_tests_properties(${name}_fuzz PROPERTIES TIMEOUT ${limit})
endfunction()
