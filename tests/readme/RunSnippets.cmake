# The README's "Using Orvex" snippets, built and run exactly as written: every fenced
# block after a "<!-- snippet: NAME -->" line is saved as NAME (Snippets.cmake), then
#  - the engine is installed where the README puts it (~/orvex, with HOME in WORK_DIR);
#  - installed/build.sh, pkg-config.sh, meson/build.sh and subdirectory/build.sh run in
#    folders holding hello.cpp and their CMakeLists.txt or meson.build (the subdirectory
#    one beside a link to this tree);
#  - each game they run must show its text and end on Escape with the engine's closing.
# Inputs: README, ENGINE_BUILD, ENGINE_SOURCE, PROBE, WORK_DIR.
cmake_minimum_required(VERSION 3.16)
include(${CMAKE_CURRENT_LIST_DIR}/Snippets.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/home)

orvex_extract_snippets(${README} ${WORK_DIR}/snippets)
set(names ${snippet_names})
foreach(needed hello.cpp installed/CMakeLists.txt installed/build.sh pkg-config.sh
        meson/meson.build meson/build.sh subdirectory/CMakeLists.txt subdirectory/build.sh)
  if(NOT needed IN_LIST names)
    message(FATAL_ERROR "README has no snippet ${needed} (found: ${names})")
  endif()
endforeach()

set(ENV{HOME} ${WORK_DIR}/home)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${ENGINE_BUILD} --prefix ${WORK_DIR}/home/orvex
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "installing the engine failed:\n${err}")
endif()

file(WRITE ${WORK_DIR}/escape.keys "20 ESCAPE\n")
set(ENV{ORVEX_DRIVER} headless)
set(ENV{ORVEX_INPUT} ${WORK_DIR}/escape.keys)
set(ENV{ORVEX_CAPTURE_FRAMES} 10)
set(ENV{CMAKE_BUILD_PARALLEL_LEVEL} 8)

# way: a folder name; script: the snippet it runs; project: its CMakeLists.txt or
# meson.build snippet (saved under that file name), or "".
function(run_way way script project)
  set(folder ${WORK_DIR}/${way})
  file(MAKE_DIRECTORY ${folder})
  configure_file(${WORK_DIR}/snippets/hello.cpp ${folder}/hello.cpp COPYONLY)
  if(project)
    get_filename_component(file_name ${project} NAME)
    configure_file(${WORK_DIR}/snippets/${project} ${folder}/${file_name} COPYONLY)
  endif()
  set(ENV{ORVEX_CAPTURE} ${folder})
  execute_process(COMMAND sh -e ${WORK_DIR}/snippets/${script} WORKING_DIRECTORY ${folder}
                  TIMEOUT 900 RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0 OR NOT out MATCHES "Automatic object destruction complete.\n$"
     OR NOT err MATCHES "Game exit detected - posting quit message\n")
    fail("${way}: ${script} ended with ${result}; output:\n${out}\n${err}")
  else()
    # The text glides along y = 280; at flip 10 it starts at x = 40.
    execute_process(COMMAND ${PROBE} lit ${folder}/frame-000010.png 40 280 240 320 30 100000
                    RESULT_VARIABLE shown ERROR_VARIABLE why)
    if(NOT shown EQUAL 0)
      fail("${way}: the game's text is not on screen: ${why}")
    endif()
  endif()
  set(failures ${failures} PARENT_SCOPE)
endfunction()

run_way(installed installed/build.sh installed/CMakeLists.txt)
run_way(pkg-config pkg-config.sh "")
run_way(meson meson/build.sh meson/meson.build)
file(MAKE_DIRECTORY ${WORK_DIR}/subdirectory)
file(CREATE_LINK ${ENGINE_SOURCE} ${WORK_DIR}/subdirectory/orvex SYMBOLIC)
run_way(subdirectory subdirectory/build.sh subdirectory/CMakeLists.txt)

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} README snippet(s) did not build and run (in ${WORK_DIR})")
endif()
