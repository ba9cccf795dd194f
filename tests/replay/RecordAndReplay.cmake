# Records headless sessions of the demo, replays the recordings and checks that the replay
# is the session again: the same Escape lines, the same hash for every flip, and a
# recording of the replay that says the same. Then files that cannot be written.
# Inputs: PROGRAM, RUN_DIR, SCRIPT, WORK_DIR.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(failures 0)

macro(fail text)
  message(STATUS "FAIL: ${text}")
  math(EXPR failures "${failures} + 1")
endmacro()

# run(name input record hashes): out/err/code land in ${name}.out, ${name}.err, ${name}_code.
function(run name input record hashes)
  set(ENV{ORVEX_DRIVER} headless)
  set(ENV{ORVEX_INPUT} ${input})
  set(ENV{ORVEX_RECORD} ${record})
  set(ENV{ORVEX_FRAME_HASHES} ${hashes})
  unset(ENV{ORVEX_CAPTURE_FRAMES})
  execute_process(COMMAND ${PROGRAM} WORKING_DIRECTORY ${RUN_DIR} TIMEOUT 120
                  RESULT_VARIABLE code OUTPUT_FILE ${WORK_DIR}/${name}.out
                  ERROR_FILE ${WORK_DIR}/${name}.err)
  set(${name}_code "${code}" PARENT_SCOPE)
endfunction()

# The lines of a recording without its header comment.
function(script_lines file out)
  file(STRINGS ${file} all)
  list(FILTER all EXCLUDE REGEX "^#")
  set(${out} "${all}" PARENT_SCOPE)
endfunction()

function(escape_lines file out)
  file(STRINGS ${file} all)
  list(FILTER all INCLUDE REGEX "^(Program terminated with escape key\\.|Final ship worldcoords: |\\(Ship world size: |World size: |World position)")
  set(${out} "${all}" PARENT_SCOPE)
endfunction()

# session: the game driven by a script; replay: driven by the session's recording.
function(record_and_replay name script)
  set(w ${WORK_DIR}/${name})
  run(${name}_session ${script} ${w}-session.keys ${w}-session.hashes)
  run(${name}_replay ${w}-session.keys ${w}-replay.keys ${w}-replay.hashes)
  foreach(part session replay)
    if(NOT "${${name}_${part}_code}" STREQUAL "0")
      fail("${name}: the ${part} ended with '${${name}_${part}_code}' (${w}_${part}.err)")
    endif()
  endforeach()
  file(STRINGS ${w}-session.hashes session_hashes)
  file(STRINGS ${w}-replay.hashes replay_hashes)
  list(LENGTH session_hashes flips)
  if(flips LESS 10 OR NOT session_hashes STREQUAL replay_hashes)
    fail("${name}: the replay's ${w}-replay.hashes differ from the session's (${flips} flips)")
  endif()
  escape_lines(${w}_session.err session_escape)
  escape_lines(${w}_replay.err replay_escape)
  if(NOT session_escape STREQUAL replay_escape)
    fail("${name}: Escape lines '${session_escape}' of the session, '${replay_escape}' of the replay")
  endif()
  script_lines(${w}-session.keys session_script)
  script_lines(${w}-replay.keys replay_script)
  if(NOT session_script STREQUAL replay_script)
    fail("${name}: the replay recorded '${replay_script}', the session '${session_script}'")
  endif()
  set(escape "${session_escape}" PARENT_SCOPE)
  set(recorded "${session_script}" PARENT_SCOPE)
  set(failures ${failures} PARENT_SCOPE)
endfunction()

# 1. The demo's tour: it ends on Escape, whose six lines are the ship's final state.
record_and_replay(tour ${SCRIPT})
list(LENGTH escape n)
if(NOT n EQUAL 6)
  fail("tour: ${n} Escape lines: '${escape}'")
endif()

# 2. A session ended by closing the window: the recording closes at the same frame.
file(WRITE ${WORK_DIR}/closed.keys "1-9 RIGHT\n10-40 UP\n25-60 SPACE\n61 W\n62-80 SPACE LEFT\n90 close\n")
record_and_replay(closed ${WORK_DIR}/closed.keys)
if(NOT recorded STREQUAL "1-9 RIGHT;10-24 UP;25-40 SPACE UP;41-60 SPACE;61 W;62-80 SPACE LEFT;90 close")
  fail("closed: recorded '${recorded}'")
endif()

# 3. A recording or hash file that cannot be written: one line, exit code 1, no frame.
foreach(setting ORVEX_RECORD ORVEX_FRAME_HASHES)
  set(record "")
  set(hashes "")
  set(bad ${WORK_DIR}/missing/folder/file)
  if(setting STREQUAL "ORVEX_RECORD")
    set(record ${bad})
  else()
    set(hashes ${bad})
  endif()
  run(refused ${SCRIPT} "${record}" "${hashes}")
  file(READ ${WORK_DIR}/refused.err err)
  file(READ ${WORK_DIR}/refused.out out)
  set(line "Unable to start the engine: Error creating DirectDraw7 object (${setting} ${bad}: the file cannot be written (No such file or directory))\n")
  if(NOT refused_code STREQUAL "1" OR NOT err STREQUAL line OR NOT out STREQUAL "")
    fail("${setting} refused: exit code ${refused_code}, standard output '${out}', standard error '${err}'")
  endif()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} check(s) of recording and replay failed")
endif()
