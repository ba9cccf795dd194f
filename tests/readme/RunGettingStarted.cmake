# docs/getting-started.md, walked step by step with its snippets as written (Snippets.cmake):
#  - the engine is installed where the page puts it (~/orvex, with HOME in WORK_DIR), and
#    assets.sh copies the assets from the engine's build into an empty folder;
#  - with CMakeLists.txt, build.sh builds and runs each step's starter.cpp headless on a
#    keyboard script of this test's, and the captured frames show what the step adds: the
#    text, then the world and the coins picked up, then the volumes changed by their keys;
#  - record.sh records a session and replay.sh plays it back;
#  - with step5/CMakeLists.txt, golden.sh makes the golden file and the replay test passes;
#    once the game draws its score differently, the same test fails on the first flip.
# Inputs: DOCUMENT, ENGINE_BUILD, PROBE, WORK_DIR.
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/Snippets.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
set(snippets ${WORK_DIR}/snippets)
orvex_extract_snippets(${DOCUMENT} ${snippets})
foreach(needed assets.sh CMakeLists.txt build.sh step1/starter.cpp step2/starter.cpp
        step3/starter.cpp record.sh replay.sh step5/CMakeLists.txt golden.sh)
  if(NOT needed IN_LIST snippet_names)
    message(FATAL_ERROR "${DOCUMENT} has no snippet ${needed} (found: ${snippet_names})")
  endif()
endforeach()

file(MAKE_DIRECTORY ${WORK_DIR}/home)
set(ENV{HOME} ${WORK_DIR}/home)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${ENGINE_BUILD} --prefix ${WORK_DIR}/home/orvex
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "installing the engine failed:\n${err}")
endif()

# Settings of the run that launched this test would change what the steps do.
foreach(setting ORVEX_INPUT ORVEX_RECORD ORVEX_FRAME_HASHES ORVEX_CAPTURE ORVEX_CAPTURE_FRAMES
        ORVEX_AUDIO_CAPTURE ORVEX_REFRESH_GOLDEN)
  unset(ENV{${setting}})
endforeach()
set(ENV{ORVEX_DRIVER} headless)
set(ENV{ORVEX_LOG} normal)
set(ENV{ENGINE_BUILD} ${ENGINE_BUILD})
set(ENV{CMAKE_BUILD_PARALLEL_LEVEL} 4)

set(game ${WORK_DIR}/starter)
file(MAKE_DIRECTORY ${game})

# Runs snippet script in the game's folder; sets ran (whether it ended well) and output.
function(run_snippet script)
  execute_process(COMMAND sh -e ${snippets}/${script} WORKING_DIRECTORY ${game}
                  TIMEOUT 600 RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(output "${out}${err}" PARENT_SCOPE)
  if(result EQUAL 0)
    set(ran TRUE PARENT_SCOPE)
  else()
    set(ran FALSE PARENT_SCOPE)
    fail("${script} ended with ${result}:\n${out}\n${err}")
    set(failures ${failures} PARENT_SCOPE)
  endif()
endfunction()

# One probe of a captured frame; what: a description for the message.
function(probe what)
  execute_process(COMMAND ${PROBE} ${ARGN} RESULT_VARIABLE shown ERROR_VARIABLE why)
  if(NOT shown EQUAL 0)
    fail("${what}: ${why}")
    set(failures ${failures} PARENT_SCOPE)
  endif()
endfunction()

run_snippet(assets.sh)
configure_file(${snippets}/CMakeLists.txt ${game}/CMakeLists.txt COPYONLY)

# step: the snippet's folder; keys: the keyboard script the step is played with.
function(run_step step keys)
  configure_file(${snippets}/${step}/starter.cpp ${game}/starter.cpp COPYONLY)
  file(WRITE ${WORK_DIR}/${step}.keys "${keys}")
  set(ENV{ORVEX_INPUT} ${WORK_DIR}/${step}.keys)
  set(ENV{ORVEX_CAPTURE} ${WORK_DIR}/${step})
  set(ENV{ORVEX_CAPTURE_FRAMES} 2,68)
  run_snippet(build.sh)
  unset(ENV{ORVEX_INPUT})
  unset(ENV{ORVEX_CAPTURE})
  unset(ENV{ORVEX_CAPTURE_FRAMES})
  if(ran AND NOT output MATCHES "Automatic object destruction complete.\n")
    fail("${step}: the game did not end with the engine's closing:\n${output}")
  endif()
  set(ran ${ran} PARENT_SCOPE)
  set(failures ${failures} PARENT_SCOPE)
endfunction()

# 1: the title in the top left corner of a black screen.
run_step(step1 "70 ESCAPE\n")
if(ran)
  probe("step1: the title is not drawn" lit ${WORK_DIR}/step1/frame-000002.png 20 20 120 40 20 100000)
  probe("step1: more than the title is drawn" lit ${WORK_DIR}/step1/frame-000002.png 0 60 800 600 0 0)
endif()

# 2: the map fills the screen; flying right over the row of coins picks them all up.
run_step(step2 "1-60 RIGHT\n70 ESCAPE\n")
if(ran)
  probe("step2: the map is not drawn" lit ${WORK_DIR}/step2/frame-000002.png 0 0 800 600 200000 480000)
  probe("step2: the score did not change as the bird crossed the coins"
        differ ${WORK_DIR}/step2/frame-000002.png ${WORK_DIR}/step2/frame-000068.png 20 20 140 40)
endif()

# 3: as step 2, and M and Minus change the volumes line.
run_step(step3 "1-60 RIGHT\n62 M\n64 MINUS\n70 ESCAPE\n")
if(ran)
  probe("step3: the score did not change as the bird crossed the coins"
        differ ${WORK_DIR}/step3/frame-000002.png ${WORK_DIR}/step3/frame-000068.png 20 20 140 40)
  probe("step3: the volumes line is not drawn" lit ${WORK_DIR}/step3/frame-000002.png 20 50 300 70 20 100000)
  probe("step3: M and Minus did not change the volumes line"
        differ ${WORK_DIR}/step3/frame-000002.png ${WORK_DIR}/step3/frame-000068.png 20 50 300 70)
endif()

# 4: a session recorded (played here by a script of keys), then replayed from the recording.
file(WRITE ${WORK_DIR}/player.keys "1-40 RIGHT\n20-30 UP\n45 M\n60 ESCAPE\n")
set(ENV{ORVEX_INPUT} ${WORK_DIR}/player.keys)
run_snippet(record.sh)
unset(ENV{ORVEX_INPUT})
if(ran)
  file(READ ${game}/session.keys recorded)
  if(NOT recorded MATCHES "\n1-19 RIGHT\n" OR NOT recorded MATCHES "\n45 M\n"
     OR NOT recorded MATCHES "\n60 ESCAPE\n")
    fail("record.sh: session.keys does not hold the session played:\n${recorded}")
  endif()
  run_snippet(replay.sh)
endif()

# 5: the golden file made from the recording, and the replay test passing against it.
configure_file(${snippets}/step5/CMakeLists.txt ${game}/CMakeLists.txt COPYONLY)
run_snippet(golden.sh)
if(ran)
  file(STRINGS ${game}/session.hashes hashes)
  list(LENGTH hashes flips)
  if(flips LESS 60 OR NOT output MATCHES "100% tests passed")
    fail("golden.sh: ${flips} hashes in session.hashes, and the tests said:\n${output}")
  endif()
  # The score drawn elsewhere: the replay must see it from the first flip.
  file(READ ${game}/starter.cpp source)
  string(REPLACE "drawImage(score, 20, 20" "drawImage(score, 24, 20" moved "${source}")
  if(moved STREQUAL source)
    message(FATAL_ERROR "step3/starter.cpp no longer draws the score at (20, 20)")
  endif()
  file(WRITE ${game}/starter.cpp "${moved}")
  execute_process(COMMAND ${CMAKE_COMMAND} --build build WORKING_DIRECTORY ${game}
                  RESULT_VARIABLE built OUTPUT_VARIABLE out ERROR_VARIABLE err)
  get_filename_component(tools ${CMAKE_COMMAND} DIRECTORY)
  execute_process(COMMAND ${tools}/ctest --test-dir build --output-on-failure
                  WORKING_DIRECTORY ${game} RESULT_VARIABLE tested OUTPUT_VARIABLE told
                  ERROR_VARIABLE err)
  if(NOT built EQUAL 0 OR tested EQUAL 0 OR NOT told MATCHES "flip 1 differs from the golden file")
    fail("the replay test did not catch a score drawn 4 pixels further right:\n${out}${told}${err}")
  endif()
endif()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} step(s) of ${DOCUMENT} did not build and run as written "
                      "(in ${WORK_DIR})")
endif()
