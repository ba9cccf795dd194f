# Runs made_before_main_game once for each object it can make before main, defined before
# and after the game object, and checks the one line on standard error and exit code 1;
# then once with nothing made before main, which plays its frame and ends with 0.
# Inputs: PROGRAM.
include(${CMAKE_CURRENT_LIST_DIR}/../support/Failures.cmake)

set(ENV{ORVEX_DRIVER} headless)
set(ENV{ORVEX_LOG} quiet)

function(run what where expected_code expected_err)
  set(ENV{MADE_BEFORE_MAIN} "${what}")
  set(ENV{MADE_WHERE} "${where}")
  execute_process(COMMAND ${PROGRAM} TIMEOUT 60 RESULT_VARIABLE code OUTPUT_QUIET
                  ERROR_VARIABLE err)
  if(NOT "${code}" STREQUAL "${expected_code}" OR NOT "${err}" STREQUAL "${expected_err}")
    fail("${what} ${where} the game object: exit code ${code} (expected ${expected_code}), "
         "standard error:\n${err}expected:\n${expected_err}")
  endif()
  set(failures ${failures} PARENT_SCOPE)
endfunction()

set(advice "(a game makes its pictures, images, sprites and sounds from its init; only the game object is defined outside a function)")
foreach(where before after)
  foreach(row "picture=Picture(\"Ship.bmp\")" "empty_picture=Picture(32, 16)"
              "image=Image(0, 0, 8, 8)" "sprite=a Sprite" "animation=an Animation"
              "directional_image=a DirectionalImage" "sound=Sound(\"Laser.wav\")")
    string(REGEX MATCH "^([a-z_]+)=(.*)$" _ "${row}")
    run(${CMAKE_MATCH_1} ${where} 1
        "Unable to start the engine: ${CMAKE_MATCH_2} was made before main ${advice}\n")
  endforeach()
endforeach()
run("" "" 0 "")

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} check(s) of objects made before main failed")
endif()
