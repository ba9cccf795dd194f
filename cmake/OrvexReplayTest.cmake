# orvex_add_replay_test(NAME TARGET SCRIPT GOLDEN [WORKING_DIRECTORY dir] [TIMEOUT seconds])
#
# Registers a ctest that runs the game TARGET on the headless driver with the keyboard
# script SCRIPT, from the folder the game runs from (by default the folder its program is
# staged in, beside its plug-ins and assets), and compares the hash of every flip with
# the golden file GOLDEN. Each run of the game starts with no saves (an empty
# XDG_DATA_HOME of its own, see orvex::userDataFolder).
# On a difference the test fails naming the first flip that
# differs and writes that flip's picture as a PNG into <build>/<NAME>/; when a folder
# <GOLDEN without extension>.frames beside the golden file holds that flip's golden
# capture (frame-NNNNNN.png), it is copied there as golden-frame-NNNNNN.png.
#
# The script must end the game (an Escape the game handles, or a "close" line).
# Refreshing the golden file after a wanted change of the picture:
#   ORVEX_REFRESH_GOLDEN=1 ctest -R <NAME>
# writes this run's hashes over GOLDEN (and new captures over the kept golden ones).
include_guard(GLOBAL)
set(ORVEX_REPLAY_RUNNER ${CMAKE_CURRENT_LIST_DIR}/RunReplayTest.cmake)

function(orvex_add_replay_test name target script golden)
  cmake_parse_arguments(PARSE_ARGV 4 arg "" "WORKING_DIRECTORY;TIMEOUT" "")
  get_filename_component(script ${script} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  get_filename_component(golden ${golden} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  set(run_dir "$<TARGET_FILE_DIR:${target}>")
  if(arg_WORKING_DIRECTORY)
    set(run_dir ${arg_WORKING_DIRECTORY})
  endif()
  set(timeout 300)
  if(arg_TIMEOUT)
    set(timeout ${arg_TIMEOUT})
  endif()
  add_test(NAME ${name}
           COMMAND ${CMAKE_COMMAND} -DNAME=${name} -DPROGRAM=$<TARGET_FILE:${target}>
                   -DSCRIPT=${script} -DGOLDEN=${golden} -DRUN_DIR=${run_dir}
                   -DOUTPUT_DIR=${CMAKE_CURRENT_BINARY_DIR}/${name} -DTIMEOUT=${timeout}
                   -P ${ORVEX_REPLAY_RUNNER})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${timeout} LABELS replay)
endfunction()
