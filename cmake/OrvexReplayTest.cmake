# orvex_add_replay_test(NAME TARGET SCRIPT GOLDEN [WORKING_DIRECTORY dir] [TIMEOUT seconds])
#
# Registers a ctest that runs the game TARGET on the headless driver with the keyboard
# script SCRIPT, from the folder the game runs from (by default the folder its program is
# staged in, beside its plug-ins and assets), and compares the hash of every flip with
# the golden file GOLDEN. On a difference the test fails naming the first flip that
# differs and writes that flip's picture as a PNG into <build>/<NAME>/; when a folder
# <GOLDEN without extension>.frames beside the golden file holds that flip's golden
# capture (frame-NNNNNN.png), it is copied there as golden-frame-NNNNNN.png; when none is
# kept, the message gives the command that captures it on a build of the code that made
# the golden file (naming the commit that last wrote the golden file, in a git work tree).
#
# ctest finds the test from the build's top folder without the project calling
# enable_testing(): the function enables testing where CTest needs it, in the calling
# folder and in each folder above it up to the top, at the end of each one's CMakeLists.
#
# The script must end the game (an Escape the game handles, or a "close" line).
# Refreshing the golden file after a wanted change of the picture:
#   ORVEX_REFRESH_GOLDEN=1 ctest -R <NAME>
# writes this run's hashes over GOLDEN (and new captures over the kept golden ones).
include_guard(GLOBAL)
set(ORVEX_REPLAY_RUNNER ${CMAKE_CURRENT_LIST_DIR}/RunReplayTest.cmake)

# CTest reads the test file of the build's top folder, which names those of the folders
# below only where testing is enabled; a folder has it when its CMakeLists (or one above,
# before the folder was added) calls enable_testing(). That sets a variable of the
# folder's own scope, so a function defers the call to the end of each folder.
function(orvex_enable_testing_up_to_the_top)
  if(CMAKE_VERSION VERSION_LESS 3.19)
    if(NOT CMAKE_TESTING_ENABLED)
      message(FATAL_ERROR "orvex_add_replay_test: add enable_testing() to the top "
                          "CMakeLists.txt of the project (${CMAKE_SOURCE_DIR}): with CMake "
                          "${CMAKE_VERSION}, older than 3.19, ctest would find no test")
    endif()
    return()
  endif()
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  while(dir)
    get_directory_property(enabled DIRECTORY ${dir} DEFINITION CMAKE_TESTING_ENABLED)
    get_directory_property(deferred DIRECTORY ${dir} ORVEX_TESTING_DEFERRED)
    if(NOT enabled AND NOT deferred)
      cmake_language(DEFER DIRECTORY ${dir} CALL enable_testing)
      set_property(DIRECTORY ${dir} PROPERTY ORVEX_TESTING_DEFERRED ON)
    endif()
    get_directory_property(dir DIRECTORY ${dir} PARENT_DIRECTORY)
  endwhile()
endfunction()

function(orvex_add_replay_test name target script golden)
  orvex_enable_testing_up_to_the_top()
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
