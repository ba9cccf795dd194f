# The shipped engine, shared and static, carries no failure injection, headless controls
# or test shortcuts; orvex_testing carries them all (so the names below are the ones the
# hooks really have). Inputs: NM, SHIPPED, SHIPPED_STATIC, TESTING.
set(hooks
    "orvex::platform::faults()"
    "orvex::platform::resetFaults()"
    "orvex::platform::createSurfaceWithFormat("
    "orvex::platform::setLibraryDirectoryForTesting("
    "orvex::platform::setRecordingLimit("
    "orvex::platform::headless::setScript("
    "orvex::platform::headless::setCapture("
    "orvex::platform::headless::advance("
    "orvex::platform::headless::reset()")

function(symbols library out)
  execute_process(COMMAND ${NM} -C --defined-only ${library} RESULT_VARIABLE result
                  OUTPUT_VARIABLE text ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${NM} could not read ${library}: ${err}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

symbols(${SHIPPED} shipped)
symbols(${SHIPPED_STATIC} shipped_static)
symbols(${TESTING} testing)
foreach(hook ${hooks})
  string(FIND "${testing}" "${hook}" in_testing)
  if(in_testing EQUAL -1)
    message(FATAL_ERROR "orvex_testing lacks ${hook}")
  endif()
  foreach(library SHIPPED SHIPPED_STATIC)
    string(TOLOWER ${library} text)
    string(FIND "${${text}}" "${hook}" in_shipped)
    if(NOT in_shipped EQUAL -1)
      message(FATAL_ERROR "the shipped ${${library}} carries the test hook ${hook}")
    endif()
  endforeach()
endforeach()
