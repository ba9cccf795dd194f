# For the scripts that run checks in ctest's -P mode: fail("...") says what went wrong and
# counts it, so that a script runs every check before it stops, with
#     if(failures GREATER 0) message(FATAL_ERROR ...) endif()
# Functions that call fail pass the count on with set(failures ${failures} PARENT_SCOPE).
set(failures 0)
function(fail text)
  message(STATUS "${text}")
  math(EXPR n "${failures} + 1")
  set(failures ${n} PARENT_SCOPE)
endfunction()
