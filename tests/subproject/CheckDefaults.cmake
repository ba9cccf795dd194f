# Configures tests/subproject/parent, which adds Orvex as a subdirectory, once without a
# build type and once with Debug, and checks the compile lines CMake writes:
#  - without a build type the engine gets the release flags, the parent's game does not;
#  - a build type the parent sets holds for the engine too;
#  - the demo, tests, benchmarks and examples stay out of the parent's build.
# Inputs: ORVEX_SOURCE, PARENT (the parent project's folder), WORK_DIR, GENERATOR.
include(${CMAKE_CURRENT_LIST_DIR}/../support/Failures.cmake)

# The compile line of the first source whose path ends in `file`.
function(compile_line commands file out)
  string(REGEX MATCH "\"command\": \"[^\"]*/${file}\"" line "${commands}")
  set(${out} "${line}" PARENT_SCOPE)
endfunction()

foreach(type none Debug)
  set(build ${WORK_DIR}/${type})
  file(REMOVE_RECURSE ${build})
  set(args -S ${PARENT} -B ${build} -G "${GENERATOR}" -DORVEX_SOURCE=${ORVEX_SOURCE}
      -DCMAKE_EXPORT_COMPILE_COMMANDS=ON)
  if(NOT type STREQUAL "none")
    list(APPEND args -DCMAKE_BUILD_TYPE=${type})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} ${args} RESULT_VARIABLE result OUTPUT_QUIET
                  ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    fail("${type}: configuring the parent failed:\n${errors}")
    continue()
  endif()
  file(READ ${build}/compile_commands.json commands)
  compile_line("${commands}" "core/Game.cpp" engine)
  compile_line("${commands}" "ParentGame.cpp" game)
  if(NOT engine OR NOT game)
    fail("${type}: no compile line for core/Game.cpp or ParentGame.cpp")
    continue()
  endif()
  if(type STREQUAL "none")
    if(NOT engine MATCHES " -O[23] " OR NOT engine MATCHES " -DNDEBUG ")
      fail("no build type: the engine is not optimised: ${engine}")
    endif()
    if(game MATCHES " -O[0-9s]? " OR game MATCHES "NDEBUG")
      fail("no build type: the parent's own game got the engine's flags: ${game}")
    endif()
  else()
    if(engine MATCHES " -O[23] " OR NOT engine MATCHES " -g ")
      fail("Debug: the parent's build type was overridden for the engine: ${engine}")
    endif()
  endif()
  file(STRINGS ${build}/CMakeCache.txt cache REGEX "^CMAKE_BUILD_TYPE:")
  if(type STREQUAL "none" AND NOT cache MATCHES "^CMAKE_BUILD_TYPE:[A-Z]*=$")
    fail("no build type: the parent's CMAKE_BUILD_TYPE was set: ${cache}")
  endif()
  foreach(unwanted AsteroidAnim test_core example_minimal orvex_bench)
    if(commands MATCHES "CMakeFiles/${unwanted}\\.dir/")
      fail("${type}: ${unwanted} is built inside the parent project")
    endif()
  endforeach()
  if(NOT commands MATCHES "CMakeFiles/npmod32\\.dir/")
    fail("${type}: the music plug-in is not built with the engine")
  endif()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} subproject default(s) wrong (builds in ${WORK_DIR})")
endif()
