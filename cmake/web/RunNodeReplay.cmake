# One comparison of a game's node program with its native program (see OrvexWeb.cmake).
# Inputs: NAME, NATIVE (the native program), NATIVE_DIR (the folder it runs from), NODE
# (node itself), SCRIPT_JS (the node program), KEYS (the keyboard script), OUTPUT_DIR,
# TIMEOUT. Both run headless with the same keyboard script; what each writes to its
# standard output and error, and its file of frame hashes, must be the same byte for byte.
# Each runs from its own folder, beside its assets, as the native replay tests run.
cmake_minimum_required(VERSION 3.17)

file(REMOVE_RECURSE ${OUTPUT_DIR})
file(MAKE_DIRECTORY ${OUTPUT_DIR}/native ${OUTPUT_DIR}/node)
set(ENV{ORVEX_DRIVER} headless)
set(ENV{ORVEX_INPUT} ${KEYS})
foreach(v ORVEX_RECORD ORVEX_CAPTURE_FRAMES ORVEX_CAPTURE ORVEX_AUDIO_CAPTURE SDL_AUDIODRIVER)
  unset(ENV{${v}})
endforeach()

function(run side)
  set(ENV{ORVEX_FRAME_HASHES} ${OUTPUT_DIR}/${side}/hashes.txt)
  # Each side starts with no saves, as replay tests do: a game that keeps a high score must
  # not read what the other side (or a player) wrote.
  file(MAKE_DIRECTORY ${OUTPUT_DIR}/${side}/saves)
  set(ENV{XDG_DATA_HOME} ${OUTPUT_DIR}/${side}/saves)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${dir} TIMEOUT ${TIMEOUT}
                  RESULT_VARIABLE code OUTPUT_FILE ${OUTPUT_DIR}/${side}/out.txt
                  ERROR_FILE ${OUTPUT_DIR}/${side}/err.txt)
  if(NOT code STREQUAL "0")
    message(FATAL_ERROR "${NAME}: the ${side} run ended with '${code}' instead of exit code 0 "
                        "(its output: ${OUTPUT_DIR}/${side}/out.txt and err.txt)")
  endif()
endfunction()

set(dir ${NATIVE_DIR})
run(native ${NATIVE})
get_filename_component(dir ${SCRIPT_JS} DIRECTORY)
run(node ${NODE} ${SCRIPT_JS})

foreach(file out.txt err.txt hashes.txt)
  file(STRINGS ${OUTPUT_DIR}/native/${file} native)
  file(STRINGS ${OUTPUT_DIR}/node/${file} node)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT_DIR}/native/${file}
                          ${OUTPUT_DIR}/node/${file} RESULT_VARIABLE differ)
  if(differ)
    set(line 0)
    set(where "one file is longer than the other")
    foreach(a b IN ZIP_LISTS native node)
      math(EXPR line "${line} + 1")
      if(NOT a STREQUAL b)
        set(where "line ${line}: native '${a}', node '${b}'")
        break()
      endif()
    endforeach()
    message(FATAL_ERROR "${NAME}: the node program's ${file} differs from the native "
                        "program's (${where}): ${OUTPUT_DIR}/native/${file} and "
                        "${OUTPUT_DIR}/node/${file}")
  endif()
endforeach()
list(LENGTH native flips)
message(STATUS "${NAME}: the node program showed the native program's ${flips} flips and wrote its lines")
