# Writes OUTPUT: the module-definition file DEF with each exported name decorated as its
# __stdcall symbol is in OBJECTS (name@bytes), for a 32-bit x86 link with --kill-at.
#   cmake -DNM=nm -DDEF=in.def -DOUTPUT=out.def -DOBJECTS="a.obj;b.obj" -P stdcall-def.cmake
# A name that no object defines, or defines other than as __stdcall, stops the build.
execute_process(COMMAND ${NM} -g --defined-only ${OBJECTS}
                OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${NM} failed on ${OBJECTS}")
endif()
file(STRINGS ${DEF} lines)
set(text "; Made from ${DEF} by stdcall-def.cmake: the names with their argument sizes.\n")
foreach(line IN LISTS lines)
  string(STRIP "${line}" name)
  if(name MATCHES "^[A-Za-z_][A-Za-z0-9_]*$" AND NOT name STREQUAL "EXPORTS")
    string(REGEX MATCH " T _${name}@([0-9]+)\n" found "${symbols}")
    if(NOT found)
      message(FATAL_ERROR "${DEF} exports ${name}, but no object defines _${name}@N "
                          "(a __stdcall function of that name)")
    endif()
    string(APPEND text "  ${name}@${CMAKE_MATCH_1}\n")
  else()
    string(APPEND text "${line}\n")
  endif()
endforeach()
file(WRITE ${OUTPUT} "${text}")
