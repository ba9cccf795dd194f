# Runs the mouse game on the sdl driver with SDL's offscreen video driver, recording its
# session and the hash of every picture, checks what it read of the mouse and what it
# recorded, then replays the recording headless: the same lines and the same pictures.
# Inputs: PROGRAM, WORK_DIR.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

function(run name driver)
  set(ENV{ORVEX_DRIVER} ${driver})
  set(ENV{SDL_VIDEODRIVER} offscreen)
  set(ENV{SDL_AUDIODRIVER} dummy)
  set(ENV{ORVEX_FRAME_HASHES} ${WORK_DIR}/${name}.hashes)
  set(ENV{ORVEX_RECORD} ${WORK_DIR}/${name}.keys)
  unset(ENV{ORVEX_WINDOWED})
  unset(ENV{ORVEX_CAPTURE_FRAMES})
  execute_process(COMMAND ${PROGRAM} WORKING_DIRECTORY ${WORK_DIR} TIMEOUT 50
                  RESULT_VARIABLE code OUTPUT_QUIET ERROR_FILE ${WORK_DIR}/${name}.err)
  if(NOT code STREQUAL "0")
    message(FATAL_ERROR "${name} on ${driver}: exit code ${code} (${WORK_DIR}/${name}.err)")
  endif()
endfunction()

unset(ENV{ORVEX_INPUT})
run(session sdl)
set(ENV{ORVEX_INPUT} ${WORK_DIR}/session.keys)
run(replay headless)

set(problems "")
file(STRINGS ${WORK_DIR}/session.err said)
list(FILTER said INCLUDE REGEX "^(frame|pointer) ")
set(expected
    "frame 1: 0,0 outside"
    "pointer hidden, shown, hidden"
    "frame 2: 50,50 inside"
    "frame 3: 51,51 inside +left wheel 1,-1"
    "frame 4: 300,0 outside -left +right"
    "frame 5: 511,255 inside -right"
    "frame 6: 511,255 outside"
    "frame 7: 0,255 outside +middle +back"
    "frame 8: 0,255 outside -middle back +forward"
    "frame 9: 0,255 outside -back -forward"
    "frame 10: 256,128 inside")
if(NOT said STREQUAL "${expected}")
  string(REPLACE ";" "\n  " said_lines "${said}")
  string(REPLACE ";" "\n  " expected_lines "${expected}")
  string(APPEND problems "the game read\n  ${said_lines}\nexpected\n  ${expected_lines}\n")
endif()

file(STRINGS ${WORK_DIR}/session.keys recorded)
list(FILTER recorded EXCLUDE REGEX "^#")
set(expected_recording
    "2 pointer 50,50"
    "3 MOUSELEFT pointer 51,51 wheel 1 hwheel -1"
    "4 MOUSERIGHT pointer 300,0 off"
    "5 pointer 511,255"
    "6 pointer off"
    "7 MOUSEMIDDLE MOUSEBACK pointer 0,255 off"
    "8 MOUSEBACK MOUSEFORWARD"
    "10 pointer 256,128"
    "10 close")
if(NOT recorded STREQUAL "${expected_recording}")
  string(REPLACE ";" "\n  " recorded_lines "${recorded}")
  string(APPEND problems "recorded\n  ${recorded_lines}\n")
endif()

foreach(part err hashes)
  file(STRINGS ${WORK_DIR}/session.${part} session)
  file(STRINGS ${WORK_DIR}/replay.${part} replay)
  if(part STREQUAL "err")
    list(FILTER session INCLUDE REGEX "^frame ")
    list(FILTER replay INCLUDE REGEX "^frame ")
  endif()
  list(LENGTH session n)
  if(NOT n EQUAL 10 OR NOT session STREQUAL replay)
    string(APPEND problems "${part}: the session's\n  ${session}\nthe replay's\n  ${replay}\n")
  endif()
endforeach()

if(problems)
  message(FATAL_ERROR "${problems}")
endif()
