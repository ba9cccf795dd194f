# Runs one example game on the headless driver and checks what it wrote and showed.
# Inputs: PROGRAM, PROBE (orvex_capture_probe), WORK_DIR, CHECKS (the example's script of
# run_game / expect_line / probe calls below). The game runs in its own folder, beside the
# assets and the plug-in that orvex_add_game placed there. Its saves go to a folder of the
# check's own, empty at the start and kept from one run_game to the next.
include(${CMAKE_CURRENT_LIST_DIR}/../support/Failures.cmake)

set(DATA_HOME ${WORK_DIR}-data)
file(REMOVE_RECURSE ${DATA_HOME})
set(ENV{XDG_DATA_HOME} ${DATA_HOME})

# run_game(KEYS <script text> CAPTURE <flips> [EXIT <code>])
macro(run_game)
  cmake_parse_arguments(run "" "KEYS;CAPTURE;EXIT" "" ${ARGN})
  if(NOT DEFINED run_EXIT)
    set(run_EXIT 0)
  endif()
  file(REMOVE_RECURSE ${WORK_DIR})
  file(MAKE_DIRECTORY ${WORK_DIR})
  file(WRITE ${WORK_DIR}/keys.txt "${run_KEYS}")
  set(ENV{ORVEX_DRIVER} headless)
  set(ENV{ORVEX_INPUT} ${WORK_DIR}/keys.txt)
  set(ENV{ORVEX_CAPTURE_FRAMES} "${run_CAPTURE}")
  set(ENV{ORVEX_CAPTURE} ${WORK_DIR})
  get_filename_component(program_dir ${PROGRAM} DIRECTORY)
  execute_process(COMMAND ${PROGRAM} WORKING_DIRECTORY ${program_dir} TIMEOUT 120
                  RESULT_VARIABLE result OUTPUT_VARIABLE game_out ERROR_VARIABLE game_err)
  file(WRITE ${WORK_DIR}/stdout.txt "${game_out}")
  file(WRITE ${WORK_DIR}/stderr.txt "${game_err}")
  if(NOT "${result}" STREQUAL "${run_EXIT}")
    fail("exit code ${result}, expected ${run_EXIT}; standard error:\n${game_err}")
  endif()
endmacro()

# expect_line(out|err <regular expression for one whole line>)
function(expect_line stream pattern)
  if(stream STREQUAL "out")
    set(text "${game_out}")
  else()
    set(text "${game_err}")
  endif()
  if(NOT "\n${text}" MATCHES "\n${pattern}\n")
    fail("no line matching '${pattern}' on standard ${stream}:\n${text}")
  endif()
  set(failures ${failures} PARENT_SCOPE)
endfunction()

# probe(<orvex_capture_probe arguments>), capture file names relative to WORK_DIR.
function(probe)
  set(args)
  foreach(a ${ARGN})
    if(a MATCHES "\\.png$")
      set(a ${WORK_DIR}/${a})
    endif()
    list(APPEND args ${a})
  endforeach()
  execute_process(COMMAND ${PROBE} ${args} RESULT_VARIABLE result ERROR_VARIABLE why)
  if(NOT result EQUAL 0)
    fail("probe ${ARGN}: ${why}")
  endif()
  set(failures ${failures} PARENT_SCOPE)
endfunction()

include(${CHECKS})

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} check(s) of ${PROGRAM} failed (output in ${WORK_DIR})")
endif()
