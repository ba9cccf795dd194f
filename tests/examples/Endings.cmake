# Runs one game on the headless driver through the ways a session ends, and checks that
# each ends in order: exit code 0 and the engine's last line. In the sanitizer build a
# use after free, a double free or a leak at the end fails the run with its report.
# Inputs: PROGRAM, RUN_DIR (where the game runs, beside its assets), WORK_DIR, KEY_NAMES
# (platform/input/KeyNames.h, the one list of the keys).
include(${CMAKE_CURRENT_LIST_DIR}/../support/Failures.cmake)

# Every key of the table, one a frame from frame 2; Escape, which ends every game, comes
# last, and the close follows it for a game that went on.
file(READ ${KEY_NAMES} header)
string(REGEX MATCHALL "KEY\\([A-Za-z0-9]+, \"[^\"]+\", [0-9]+\\)" table "${header}")
set(every_key "")
set(frame 1)
# Written by code: a script reads a word of digits as a code, so the key named "1" is 2.
foreach(entry ${table})
  string(REGEX REPLACE "^KEY\\(.*, ([0-9]+)\\)$" "\\1" code "${entry}")
  if(NOT code EQUAL 1)  # Escape
    math(EXPR frame "${frame} + 1")
    string(APPEND every_key "${frame} ${code}\n")
  endif()
endforeach()
if(frame LESS 100)
  fail("only ${frame} keys read from ${KEY_NAMES}")
endif()
math(EXPR escape_at "${frame} + 1")
math(EXPR close_at "${frame} + 2")
string(APPEND every_key "${escape_at} ESCAPE\n${close_at} close\n")

# name, then the script's text.
set(endings
    escape_then_close "10 ESCAPE\n11 close\n"
    escape_and_close_together "10 ESCAPE\n10 close\n"
    escape_with_space "10 ESCAPE SPACE\n"
    every_key "${every_key}")

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
# Saves go to a folder of the test's own, never to the user's.
set(ENV{XDG_DATA_HOME} ${WORK_DIR}/data)
set(ENV{ORVEX_DRIVER} headless)
foreach(v ORVEX_CAPTURE_FRAMES ORVEX_CAPTURE ORVEX_RECORD ORVEX_FRAME_HASHES ORVEX_AUDIO_CAPTURE)
  unset(ENV{${v}})
endforeach()
list(LENGTH endings count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET endings ${i} name)
  list(GET endings ${j} script)
  file(WRITE ${WORK_DIR}/${name}.keys "${script}")
  set(ENV{ORVEX_INPUT} ${WORK_DIR}/${name}.keys)
  execute_process(COMMAND ${PROGRAM} WORKING_DIRECTORY ${RUN_DIR} TIMEOUT 120
                  RESULT_VARIABLE result OUTPUT_FILE ${WORK_DIR}/${name}.out
                  ERROR_FILE ${WORK_DIR}/${name}.err)
  file(READ ${WORK_DIR}/${name}.err err)
  if(NOT result STREQUAL "0")
    fail("${name}: exit code ${result}, expected 0; standard error:\n${err}")
  elseif(NOT "\n${err}" MATCHES "\nMain function returning\n")
    fail("${name}: no 'Main function returning' on standard error:\n${err}")
  else()
    message(STATUS "${name}: ok")
  endif()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} ending(s) of ${PROGRAM} went wrong (output in ${WORK_DIR})")
endif()
