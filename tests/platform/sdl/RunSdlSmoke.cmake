# Runs the smoke game on the sdl driver with SDL's offscreen video driver and checks every
# line it writes, its exit code and its screenshot.
# Inputs: PROGRAM, WORK_DIR.
include(${CMAKE_CURRENT_LIST_DIR}/../../support/EngineLines.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(ENV{ORVEX_DRIVER} sdl)
set(ENV{SDL_VIDEODRIVER} offscreen)
set(ENV{SDL_AUDIODRIVER} dummy)
unset(ENV{ORVEX_WINDOWED})
unset(ENV{ORVEX_INPUT})
execute_process(COMMAND ${PROGRAM} WORKING_DIRECTORY ${WORK_DIR} TIMEOUT 50
                RESULT_VARIABLE result OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)

# Frame 1 holds nothing; Space and Left pressed in it show in frame 2; Space let go and
# Left repeating leave Left in frame 3; the focus lost clears it for frame 4; F12 in
# frame 4 saves the picture on screen and is held in frame 5, whose close ends the game.
set(screenshot "orvex-[0-9]+-[0-9]+\\.png")
set(err_pattern "^frame 1: no key\nframe 2: 57 203\nframe 3: 203\nframe 4: no key\nScreenshot saved as (${screenshot})\nframe 5: 88\nSprite collision fields removed\\.\nCalculated average framerate as: [0-9.]+fps\nMain function returning\nOrvexGame base destructor called\nOrvexGame base destructor finished\n$")

set(problems "")
if(NOT "${result}" STREQUAL "0")
  string(APPEND problems "exit code ${result}, expected 0\n")
endif()
if(NOT stdout STREQUAL "${banner}${shutdown_out}")
  string(APPEND problems "standard output was:\n${stdout}-- expected:\n${banner}${shutdown_out}")
endif()
if(stderr MATCHES "${err_pattern}")
  set(shot ${WORK_DIR}/${CMAKE_MATCH_1})
  file(READ ${shot} signature LIMIT 8 HEX)
  if(NOT signature STREQUAL "89504e470d0a1a0a")
    string(APPEND problems "${shot} is not a PNG file\n")
  endif()
else()
  string(APPEND problems "standard error was:\n${stderr}-- expected to match:\n${err_pattern}\n")
endif()
if(problems)
  message(FATAL_ERROR "${problems}")
endif()
