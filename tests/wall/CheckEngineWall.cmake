# The wall below the engine, checked both ways: the tree as it stands passes, and a file in
# graphics/ that includes a platform internal stops the check with a line naming both.
set(check ${ROOT}/cmake/CheckPlatformWall.cmake)
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${ROOT} -DSETTINGS=${SETTINGS} -P ${check}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the engine as it stands does not pass the wall:\n${out}${err}")
endif()

file(STRINGS ${PROBE} internal REGEX "^#include \"")
string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" internal "${internal}")
if(NOT internal OR NOT EXISTS ${ROOT}/${internal})
  message(FATAL_ERROR "${PROBE} reaches for '${internal}', which is not in the source tree: "
                      "point it at a platform internal that exists")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${ROOT} -DSETTINGS=${SETTINGS} -DEXTRA=${PROBE}
                        -DEXTRA_AS=graphics/Probe.cpp -P ${check}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(result EQUAL 0)
  message(FATAL_ERROR "a file in graphics/ including ${internal} passed the wall")
endif()
string(FIND "${out}${err}" "graphics/Probe.cpp: ${internal}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the wall refused the probe without naming it and ${internal}:\n${out}${err}")
endif()
