# Runs example_minimal on the headless driver in a few scripted ways, and into a few
# start-up failures (the sdl driver without a display among them), and checks every line
# it writes on each stream and its exit code.
# Inputs: PROGRAM, WORK_DIR.

include(${CMAKE_CURRENT_LIST_DIR}/../support/EngineLines.cmake)

file(MAKE_DIRECTORY ${WORK_DIR})
set(failures 0)
# Every line is expected unless a check below asks for the quiet log.
unset(ENV{ORVEX_LOG})

# name, script text, number of frames it must show, expected exit code, stdout, stderr.
# The flips of the last frame and of the one after it are captured: only the first may exist.
function(check name script frames code out err)
  set(script_file ${WORK_DIR}/${name}.keys)
  set(capture_dir ${WORK_DIR}/${name})
  file(WRITE ${script_file} "${script}")
  file(REMOVE_RECURSE ${capture_dir})
  file(MAKE_DIRECTORY ${capture_dir})
  math(EXPR after "${frames} + 1")
  set(ENV{ORVEX_DRIVER} headless)
  set(ENV{ORVEX_INPUT} ${script_file})
  set(ENV{ORVEX_CAPTURE_FRAMES} "${frames},${after}")
  set(ENV{ORVEX_CAPTURE} ${capture_dir})
  execute_process(COMMAND ${PROGRAM} WORKING_DIRECTORY ${WORK_DIR} TIMEOUT 60
                  RESULT_VARIABLE result OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
  set(ok TRUE)
    file(GLOB captured RELATIVE ${capture_dir} ${capture_dir}/frame-*.png)
  set(last_file "")
  foreach(f ${captured})
    set(last_file "${f}")
  endforeach()
  list(LENGTH captured count)
  string(LENGTH "${frames}" digits)
  math(EXPR zeros "6 - ${digits}")
  string(REPEAT "0" ${zeros} pad)
  if(NOT count EQUAL 1 OR NOT last_file STREQUAL "frame-${pad}${frames}.png")
    message(STATUS "${name}: captured '${captured}', expected only frame-${pad}${frames}.png")
    set(ok FALSE)
  endif()
  if(NOT "${result}" STREQUAL "${code}")
    message(STATUS "${name}: exit code ${result}, expected ${code}")
    set(ok FALSE)
  endif()
  if(NOT stdout STREQUAL out)
    message(STATUS "${name}: standard output was:\n${stdout}-- expected:\n${out}")
    set(ok FALSE)
  endif()
  if(NOT stderr STREQUAL err)
    message(STATUS "${name}: standard error was:\n${stderr}-- expected:\n${err}")
    set(ok FALSE)
  endif()
  if(ok)
    message(STATUS "${name}: ok")
  else()
    math(EXPR n "${failures} + 1")
    set(failures ${n} PARENT_SCOPE)
  endif()
endfunction()

# Runs on until Escape, however long.
check(runs_on "300 ESCAPE\n" 300 0 "${banner}${shutdown_out}"
      "${exit_line}Sprite collision fields removed.\nCalculated average framerate as: 50fps\nMain function returning\n${destructor_lines}")
# Escape held from frame 5 ends it after that frame.
check(escape "5-9 ESCAPE\n" 5 0 "${banner}${shutdown_out}"
      "${exit_line}Sprite collision fields removed.\nCalculated average framerate as: 50fps\nMain function returning\n${destructor_lines}")
# Closing the window ends it without the exit line.
check(close "3 close\n" 3 0 "${banner}${shutdown_out}"
      "Sprite collision fields removed.\nCalculated average framerate as: 50fps\nMain function returning\n${destructor_lines}")

# ORVEX_LOG: "normal" is the default; "quiet" leaves out every line of the engine's own
# when nothing goes wrong.
set(ENV{ORVEX_LOG} normal)
check(log_normal "120 ESCAPE\n" 120 0 "${banner}${shutdown_out}"
      "${exit_line}Sprite collision fields removed.\nCalculated average framerate as: 50fps\nMain function returning\n${destructor_lines}")
set(ENV{ORVEX_LOG} quiet)
check(log_quiet "120 ESCAPE\n" 120 0 "" "")
check(log_quiet_close "3 close\n" 3 0 "" "")
unset(ENV{ORVEX_LOG})

# Start-up failures before the first frame: nothing on standard output, exit code 1, and
# standard error ending in the one line that says why (only that line when "exact").
# expected: a regular expression for the reason in the line's parentheses. An optional last
# argument names an X display to try (with XDG_RUNTIME_DIR unset, which must not be noticed).
function(check_start_failure name driver video script expected exact)
  set(ENV{ORVEX_DRIVER} ${driver})
  unset(ENV{ORVEX_CAPTURE_FRAMES})
  unset(ENV{ORVEX_CAPTURE})
  unset(ENV{DISPLAY})
  unset(ENV{WAYLAND_DISPLAY})
  if(ARGC GREATER 6)
    set(ENV{DISPLAY} ${ARGV6})
    unset(ENV{XDG_RUNTIME_DIR})
  endif()
  if(video)
    set(ENV{SDL_VIDEODRIVER} ${video})
  else()
    unset(ENV{SDL_VIDEODRIVER})
  endif()
  if(script)
    set(ENV{ORVEX_INPUT} ${WORK_DIR}/${name}.keys)
    file(WRITE ${WORK_DIR}/${name}.keys "${script}")
  else()
    unset(ENV{ORVEX_INPUT})
  endif()
  # Further settings, NAME=value each.
  foreach(setting ${ARGN})
    string(FIND "${setting}" "=" at)
    string(SUBSTRING "${setting}" 0 ${at} variable)
    math(EXPR from "${at} + 1")
    string(SUBSTRING "${setting}" ${from} -1 value)
    set(ENV{${variable}} "${value}")
  endforeach()
  execute_process(COMMAND ${PROGRAM} WORKING_DIRECTORY ${WORK_DIR} TIMEOUT 60
                  RESULT_VARIABLE result OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
  set(line "Unable to start the engine: Error creating DirectDraw7 object \\(${expected}\\)\n$")
  if(exact)
    set(pattern "^${line}")
  else()
    set(pattern "(^|\n)${line}")
  endif()
  if(NOT "${result}" STREQUAL "1" OR NOT stdout STREQUAL "" OR NOT stderr MATCHES "${pattern}")
    message(STATUS "${name}: exit code ${result}, standard output '${stdout}', standard error:\n${stderr}"
                   "-- expected exit code 1, no output and a line matching: ${line}")
    math(EXPR n "${failures} + 1")
    set(failures ${n} PARENT_SCOPE)
  else()
    message(STATUS "${name}: ok")
  endif()
endfunction()

check_start_failure(unknown_driver bogus "" ""
                    "ORVEX_DRIVER names no driver of this engine: 'bogus' \\(use sdl or headless\\)" TRUE)
check_start_failure(bad_script headless "" "1-3 UP\n4 SPCE\n"
                    "ORVEX_INPUT [^\n]*/bad_script\\.keys line 2: unknown key 'SPCE'" TRUE)
# Outside input that is no keyboard script, or captures that could go nowhere: refused at
# start-up, at once (a FIFO must not block the open, /dev/zero must not be read).
file(MAKE_DIRECTORY ${WORK_DIR}/a_folder)
execute_process(COMMAND mkfifo ${WORK_DIR}/a_fifo)
check_start_failure(script_is_folder headless "" ""
                    "ORVEX_INPUT [^\n]*/a_folder: a folder, not a file" TRUE
                    ORVEX_INPUT=${WORK_DIR}/a_folder)
check_start_failure(script_is_fifo headless "" ""
                    "ORVEX_INPUT [^\n]*/a_fifo: a FIFO, not a regular file" TRUE
                    ORVEX_INPUT=${WORK_DIR}/a_fifo)
check_start_failure(script_is_device headless "" ""
                    "ORVEX_INPUT /dev/zero: a device, not a regular file" TRUE
                    ORVEX_INPUT=/dev/zero)
check_start_failure(capture_nowhere headless "" ""
                    "ORVEX_CAPTURE /proc/orvex: cannot be made a folder for captures" TRUE
                    ORVEX_CAPTURE_FRAMES=1 ORVEX_CAPTURE=/proc/orvex)
# What is echoed reaches a terminal: control bytes come escaped.
string(ASCII 27 escape)
check_start_failure(driver_with_escape "bo${escape}[2Jgus" "" ""
                    "ORVEX_DRIVER names no driver of this engine: 'bo\\\\x1B\\[2Jgus' \\(use sdl or headless\\)" TRUE)
# The sdl driver where there is no display: one line and an orderly end, never a hang.
check_start_failure(no_x_server sdl x11 "" "no display could be opened: [^\n]*" TRUE)
check_start_failure(no_display sdl "" "" "no display could be opened: [^\n]*" FALSE)
# A display named where no X server answers: that display is named, and nothing else is said.
check_start_failure(wrong_display sdl "" ""
                    "display :55 cannot be opened: no X server answers there [^\n]*" TRUE ":55")

# Failures are written under the quiet log too.
check_start_failure(log_quiet_bad_script headless "" "1-3 UP\n4 SPCE\n"
                    "ORVEX_INPUT [^\n]*/log_quiet_bad_script\\.keys line 2: unknown key 'SPCE'" TRUE
                    ORVEX_LOG=quiet)
unset(ENV{ORVEX_LOG})

# An ORVEX_LOG the engine does not know: that one line, before anything else, exit code 1.
function(check_log_refused name value line)
  set(ENV{ORVEX_DRIVER} headless)
  set(ENV{ORVEX_LOG} "${value}")
  unset(ENV{ORVEX_INPUT})
  execute_process(COMMAND ${PROGRAM} WORKING_DIRECTORY ${WORK_DIR} TIMEOUT 60
                  RESULT_VARIABLE result OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
  unset(ENV{ORVEX_LOG})
  if(NOT "${result}" STREQUAL "1" OR NOT stdout STREQUAL "" OR NOT stderr STREQUAL "${line}\n")
    message(STATUS "${name}: exit code ${result}, standard output '${stdout}', standard error:\n${stderr}"
                   "-- expected exit code 1, no output and the line: ${line}")
    math(EXPR n "${failures} + 1")
    set(failures ${n} PARENT_SCOPE)
  else()
    message(STATUS "${name}: ok")
  endif()
endfunction()

check_log_refused(log_unknown loud "ORVEX_LOG=loud: no log level of that name (there are normal, quiet)")
check_log_refused(log_wrong_case Quiet "ORVEX_LOG=Quiet: no log level of that name (there are normal, quiet)")
check_log_refused(log_with_escape "qu${escape}[2Jiet"
                  "ORVEX_LOG=qu\\x1B[2Jiet: no log level of that name (there are normal, quiet)")

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} example run(s) did not give the expected output")
endif()
