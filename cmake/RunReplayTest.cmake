# One replay test (see OrvexReplayTest.cmake). Inputs: NAME, PROGRAM, SCRIPT, GOLDEN,
# RUN_DIR, OUTPUT_DIR, TIMEOUT. Environment: ORVEX_REFRESH_GOLDEN set rewrites the golden
# file instead of comparing with it.
cmake_minimum_required(VERSION 3.17)

file(REMOVE_RECURSE ${OUTPUT_DIR})
file(MAKE_DIRECTORY ${OUTPUT_DIR})
set(hashes ${OUTPUT_DIR}/hashes.txt)
get_filename_component(golden_dir ${GOLDEN} DIRECTORY)
get_filename_component(golden_stem ${GOLDEN} NAME_WE)
set(golden_frames ${golden_dir}/${golden_stem}.frames)

# Runs the game headless with the script; extra arguments are more VAR=value settings.
function(run_game log_name)
  set(ENV{ORVEX_DRIVER} headless)
  set(ENV{ORVEX_INPUT} ${SCRIPT})
  foreach(v ORVEX_RECORD ORVEX_FRAME_HASHES ORVEX_CAPTURE_FRAMES ORVEX_CAPTURE)
    unset(ENV{${v}})
  endforeach()
  foreach(setting ${ARGN})
    string(FIND "${setting}" "=" eq)
    string(SUBSTRING "${setting}" 0 ${eq} var)
    math(EXPR from "${eq} + 1")
    string(SUBSTRING "${setting}" ${from} -1 value)
    set(ENV{${var}} "${value}")
  endforeach()
  execute_process(COMMAND ${PROGRAM} WORKING_DIRECTORY ${RUN_DIR} TIMEOUT ${TIMEOUT}
                  RESULT_VARIABLE code OUTPUT_FILE ${OUTPUT_DIR}/${log_name}.out
                  ERROR_FILE ${OUTPUT_DIR}/${log_name}.err)
  if(NOT code STREQUAL "0")
    message(FATAL_ERROR "${NAME}: ${PROGRAM} ended with '${code}' instead of exit code 0 "
                        "(its output: ${OUTPUT_DIR}/${log_name}.out and .err)")
  endif()
endfunction()

function(six_digits flip out)
  string(LENGTH "${flip}" digits)
  math(EXPR zeros "6 - ${digits}")
  set(pad "")
  if(zeros GREATER 0)
    string(REPEAT "0" ${zeros} pad)
  endif()
  set(${out} "${pad}${flip}" PARENT_SCOPE)
endfunction()

run_game(run ORVEX_FRAME_HASHES=${hashes})

if(DEFINED ENV{ORVEX_REFRESH_GOLDEN})
  configure_file(${hashes} ${GOLDEN} COPYONLY)
  if(IS_DIRECTORY ${golden_frames})
    file(GLOB kept RELATIVE ${golden_frames} ${golden_frames}/frame-*.png)
    set(flips)
    foreach(f ${kept})
      string(REGEX REPLACE "^frame-0*([0-9]+)\\.png$" "\\1" flip "${f}")
      list(APPEND flips ${flip})
    endforeach()
    if(flips)
      string(REPLACE ";" "," list "${flips}")
      run_game(refresh ORVEX_CAPTURE_FRAMES=${list} ORVEX_CAPTURE=${golden_frames})
    endif()
  endif()
  message(STATUS "${NAME}: golden file ${GOLDEN} refreshed")
  return()
endif()

if(NOT EXISTS ${GOLDEN})
  message(FATAL_ERROR "${NAME}: no golden file ${GOLDEN}; make it with "
                      "ORVEX_REFRESH_GOLDEN=1 ctest -R ${NAME}")
endif()
file(STRINGS ${hashes} actual)
file(STRINGS ${GOLDEN} expected)
if(actual STREQUAL expected)
  list(LENGTH actual count)
  message(STATUS "${NAME}: all ${count} flips match the golden file")
  return()
endif()

# The first line that differs, or the first flip that one of the two lacks.
set(flip 0)
foreach(got want IN ZIP_LISTS actual expected)
  math(EXPR flip "${flip} + 1")
  if(NOT got STREQUAL want)
    set(got_line "${got}")
    set(want_line "${want}")
    break()
  endif()
endforeach()
list(LENGTH actual shown)
list(LENGTH expected kept)
if(flip GREATER shown)
  message(FATAL_ERROR "${NAME}: flip ${flip} differs from the golden file ${GOLDEN}: the run "
                      "showed only ${shown} flips, the golden file has ${kept}")
endif()
if(flip GREATER kept)
  set(what "the golden file ends after ${kept} flips, the run showed ${shown}")
else()
  string(REGEX REPLACE "^[0-9]+ " "" got "${got_line}")
  string(REGEX REPLACE "^[0-9]+ " "" want "${want_line}")
  set(what "hash ${got}, golden ${want}")
endif()
six_digits(${flip} digits)
# The picture comes from a second run: a game that does not repeat itself says so.
run_game(capture ORVEX_CAPTURE_FRAMES=${flip} ORVEX_CAPTURE=${OUTPUT_DIR}
         ORVEX_FRAME_HASHES=${OUTPUT_DIR}/capture-hashes.txt)
file(STRINGS ${OUTPUT_DIR}/capture-hashes.txt again)
set(pictures "\n  this run's picture: ${OUTPUT_DIR}/frame-${digits}.png")
if(NOT again STREQUAL actual)
  string(APPEND pictures " (from a second run, whose flips differ from the first run's: "
                         "the game does not repeat itself)")
endif()
if(EXISTS ${golden_frames}/frame-${digits}.png)
  configure_file(${golden_frames}/frame-${digits}.png ${OUTPUT_DIR}/golden-frame-${digits}.png COPYONLY)
  string(APPEND pictures "\n  the golden picture: ${OUTPUT_DIR}/golden-frame-${digits}.png")
elseif(NOT flip GREATER kept)
  # Hashes alone cannot give the picture back: only a build that still shows it can, so
  # the message names that build and the command that captures the flip as this run did.
  set(maker "")
  find_program(ORVEX_GIT git)
  if(ORVEX_GIT)
    execute_process(COMMAND ${ORVEX_GIT} log -1 --format=%h -- ${GOLDEN}
                    WORKING_DIRECTORY ${golden_dir} RESULT_VARIABLE git_result
                    OUTPUT_VARIABLE commit ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(git_result EQUAL 0 AND commit)
      set(maker " (commit ${commit} last wrote it)")
    endif()
  endif()
  string(CONCAT command "cd ${RUN_DIR} && ORVEX_DRIVER=headless ORVEX_INPUT=${SCRIPT} "
                "ORVEX_CAPTURE_FRAMES=${flip} ORVEX_CAPTURE=${OUTPUT_DIR}/golden ${PROGRAM}")
  string(APPEND pictures
         "\n  the golden picture is not kept (no ${golden_frames}/frame-${digits}.png); a"
         "\n  build of the code that made the golden file${maker} writes it as"
         "\n  ${OUTPUT_DIR}/golden/frame-${digits}.png with"
         "\n    ${command}"
         "\n  and kept in ${golden_frames}/ under that name it is shown at the next failure (refreshing"
         "\n  the golden file captures it anew)")
endif()
message(FATAL_ERROR "${NAME}: flip ${flip} differs from the golden file ${GOLDEN}: ${what}"
                    "${pictures}")
