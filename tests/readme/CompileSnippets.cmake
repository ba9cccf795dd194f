# Every C++ block of README.md, bench/README.md and docs/*.md compiled against the installed
# engine, as a game's code is: whole files as they stand, fragments wrapped as their marker
# line says (Snippets.cmake). A renamed function or a changed signature in the API shows
# here, naming the document and the block, instead of in a reader's build.
# Inputs: ROOT, ENGINE_BUILD, CXX, WORK_DIR.
cmake_minimum_required(VERSION 3.16)
include(${CMAKE_CURRENT_LIST_DIR}/Snippets.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${ENGINE_BUILD} --prefix ${WORK_DIR}/orvex
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "installing the engine failed:\n${err}")
endif()

file(GLOB documents ${ROOT}/README.md ${ROOT}/bench/README.md ${ROOT}/docs/*.md)
set(sources)
foreach(document ${documents})
  file(RELATIVE_PATH label ${ROOT} ${document})
  string(REPLACE "/" "-" label "${label}")
  orvex_extract_snippets(${document} ${WORK_DIR}/${label})
  list(APPEND sources ${snippet_sources})
endforeach()
if(NOT sources)
  message(FATAL_ERROR "no C++ block found in ${documents}: the check reads nothing")
endif()

foreach(source ${sources})
  execute_process(COMMAND ${CXX} -std=c++17 -I${WORK_DIR}/orvex/include/orvex -c ${source}
                          -o ${source}.o
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    file(RELATIVE_PATH name ${WORK_DIR} ${source})
    fail("${name} does not compile against the installed engine:\n${out}${err}")
  endif()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} documented C++ block(s) are not compiled or do not compile")
endif()
list(LENGTH sources count)
message(STATUS "${count} C++ blocks of the documents compile")
