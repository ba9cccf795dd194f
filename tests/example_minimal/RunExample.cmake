# Runs example_minimal on the headless driver in a few scripted ways and checks every line
# it writes on each stream and its exit code.
# Inputs: PROGRAM, WORK_DIR.

set(banner "Orvex 2D game engine\nFull-screen page-flipped display, fixed-step frames, sprites and worlds\n")
set(shutdown_out "Destructing objects that still exist\nRemoving remaining sprites\nRemoving remaining directional images\nRemoving remaining animations\nRemoving remaining images\nRemoving remaining pictures\nAutomatic object destruction complete.\n")
set(exit_line "Game exit detected - posting quit message\n")
set(destructor_lines "OrvexGame base destructor called\nOrvexGame base destructor finished\n")

file(MAKE_DIRECTORY ${WORK_DIR})
set(failures 0)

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

# Runs its 120 frames and ends itself.
check(runs_out "# no key\n" 120 0 "${banner}${shutdown_out}"
      "${exit_line}Sprite collision fields removed.\nCalculated average framerate as: 50fps\nMain function returning\n${destructor_lines}")
# Escape held from frame 5 ends it after that frame.
check(escape "5-9 ESCAPE\n" 5 0 "${banner}${shutdown_out}"
      "${exit_line}Sprite collision fields removed.\nCalculated average framerate as: 50fps\nMain function returning\n${destructor_lines}")
# Closing the window ends it without the exit line.
check(close "3 close\n" 3 0 "${banner}${shutdown_out}"
      "Sprite collision fields removed.\nCalculated average framerate as: 50fps\nMain function returning\n${destructor_lines}")

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} example run(s) did not give the expected output")
endif()
