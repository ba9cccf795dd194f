# Orvex as a game developer gets it: installed into a prefix (then moved, to show that
# nothing in it points back), a game in a folder of its own built against it once with
# find_package(Orvex) and once with pkg-config in one compiler call, and each program run
# headless to an Escape with its music playing through the installed plug-in.
# A game that defines a main of its own fails to link, with find_package and with
# pkg-config, by GNU ld and by lld, linked against shared and static system libraries.
# Inputs: ENGINE_BUILD, ENGINE_SOURCE, GAME_SOURCE, OWN_MAIN_SOURCE, TUNE (PX.mod), WORK_DIR,
# GENERATOR.
include(${CMAKE_CURRENT_LIST_DIR}/../support/Failures.cmake)

function(must_run name)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${name} failed (${result}):\n${out}\n${err}")
  endif()
endfunction()

# Runs a game from `folder` on the headless driver until Escape and checks its closing.
function(check_game name program folder)
  file(WRITE ${WORK_DIR}/escape.keys "20 ESCAPE\n")
  set(ENV{ORVEX_DRIVER} headless)
  set(ENV{ORVEX_INPUT} ${WORK_DIR}/escape.keys)
  execute_process(COMMAND ${program} WORKING_DIRECTORY ${folder} TIMEOUT 60
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(lines "Hello: music playing" "Game exit detected - posting quit message"
      "Main function returning")
  foreach(line ${lines})
    if(NOT "\n${err}" MATCHES "\n${line}\n")
      fail("${name}: no line '${line}' on standard error")
    endif()
  endforeach()
  if(NOT result EQUAL 0 OR NOT out MATCHES "Automatic object destruction complete.\n$")
    fail("${name}: exit code ${result}; standard output:\n${out}\nstandard error:\n${err}")
  endif()
  set(failures ${failures} PARENT_SCOPE)
endfunction()

# The build of a game with its own main must fail on the two mains, in words that say the
# engine provides it: `says` is what this linker shows of the engine's (core/EntryPoint.cpp).
function(check_refused_main name says)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(text "${out}${err}")
  if(result EQUAL 0)
    fail("${name}: a game with a main of its own was linked")
  elseif(NOT text MATCHES "(multiple definition of `main'|duplicate symbol: main)")
    fail("${name}: the failure does not name the second main:\n${text}")
  else()
    string(FIND "${text}" "${says}" at)
    if(at EQUAL -1)
      fail("${name}: the failure does not say '${says}':\n${text}")
    endif()
  endif()
  set(failures ${failures} PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
must_run("installing the engine" ${CMAKE_COMMAND} --install ${ENGINE_BUILD} --prefix ${WORK_DIR}/first)
file(RENAME ${WORK_DIR}/first ${WORK_DIR}/prefix)
set(prefix ${WORK_DIR}/prefix)

foreach(file include/orvex/orvex.h include/orvex/core/Game.h lib/liborvex.a lib/liborvex_main.a
        lib/orvex/npmod32.so lib/cmake/Orvex/OrvexConfig.cmake
        lib/cmake/Orvex/OrvexConfigVersion.cmake lib/cmake/Orvex/OrvexGame.cmake
        lib/pkgconfig/orvex.pc bin/orvex-mapview)
  if(NOT EXISTS ${prefix}/${file})
    fail("not installed: ${file}")
  endif()
endforeach()
# Headers the engine keeps to itself stay out.
foreach(file platform/display/SurfaceImpl.h platform/session/KeyScript.h platform/testing/Faults.h)
  if(EXISTS ${prefix}/include/orvex/${file})
    fail("a private header was installed: ${file}")
  endif()
endforeach()
# Relocatable: no file of the package names the build, the sources or the first prefix.
file(GLOB_RECURSE package_files ${prefix}/lib/cmake/* ${prefix}/lib/pkgconfig/*)
foreach(file ${package_files})
  file(READ ${file} text)
  foreach(path ${ENGINE_BUILD} ${ENGINE_SOURCE} ${WORK_DIR}/first)
    string(FIND "${text}" "${path}" at)
    if(NOT at EQUAL -1)
      fail("${file} names ${path}")
    endif()
  endforeach()
endforeach()

# find_package(Orvex) and orvex_add_game.
set(game ${WORK_DIR}/game)
must_run("configuring the game" ${CMAKE_COMMAND} -S ${GAME_SOURCE} -B ${game} -G ${GENERATOR}
         -DCMAKE_PREFIX_PATH=${prefix} -DHELLO_TUNE=${TUNE} -DCMAKE_EXPORT_COMPILE_COMMANDS=ON)
must_run("building the game" ${CMAKE_COMMAND} --build ${game})
file(READ ${game}/compile_commands.json commands)
if(commands MATCHES "SDL" OR NOT commands MATCHES "(-I|-isystem )${prefix}/include/orvex ")
  fail("the game's compile line should see Orvex's headers and nothing of SDL:\n${commands}")
endif()
check_game("find_package game" ${game}/hello ${game})
# Its replay test, from the package's orvex_add_replay_test.
get_filename_component(cmake_bin ${CMAKE_COMMAND} DIRECTORY)
must_run("the game's replay test" ${cmake_bin}/ctest --test-dir ${game} -R hello_replay
         --output-on-failure)

# A program in the engine's own prefix (bin/) with no plug-in beside it finds the
# installed one in ../lib/orvex/.
file(COPY ${game}/hello ${TUNE} DESTINATION ${prefix}/bin)
check_game("game in the engine's bin/" ${prefix}/bin/hello ${prefix}/bin)

# The game's own install: the program with its tune and the plug-in beside it.
must_run("installing the game" ${CMAKE_COMMAND} --install ${game} --prefix ${WORK_DIR}/games)
check_game("installed game" ${WORK_DIR}/games/bin/hello ${WORK_DIR}/games/bin)

# pkg-config, one compiler call; the plug-in is found through the program's run path.
set(ENV{PKG_CONFIG_PATH} ${prefix}/lib/pkgconfig)
execute_process(COMMAND pkg-config --static --cflags orvex OUTPUT_VARIABLE cflags RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR cflags MATCHES "SDL" OR NOT cflags MATCHES "include/orvex")
  fail("pkg-config --static --cflags orvex: '${cflags}' (exit ${result})")
endif()
file(MAKE_DIRECTORY ${WORK_DIR}/pc)
file(COPY ${TUNE} DESTINATION ${WORK_DIR}/pc)
must_run("compiling with pkg-config" sh -c
         "c++ -std=c++17 -o hello ${GAME_SOURCE}/Hello.cpp $(pkg-config --static --cflags --libs orvex)"
         WORKING_DIRECTORY ${WORK_DIR}/pc)
check_game("pkg-config game" ${WORK_DIR}/pc/hello ${WORK_DIR}/pc)

# A main of its own: with orvex_add_game, then with pkg-config by each linker, against the
# shared system libraries and with -static.
set(section "orvex_engine_provides_main__a_game_defines_no_main_of_its_own")
must_run("configuring the game with its own main" ${CMAKE_COMMAND} -S ${OWN_MAIN_SOURCE}
         -B ${WORK_DIR}/ownmain -G ${GENERATOR} -DCMAKE_PREFIX_PATH=${prefix})
check_refused_main("orvex_add_game with its own main" "${section}" ${CMAKE_COMMAND} --build
                   ${WORK_DIR}/ownmain)
foreach(linker bfd lld)
  set(says "${section}")
  if(linker STREQUAL "lld")
    set(says "defined at the Orvex engine provides main() (orvex_main)")
  endif()
  foreach(static "" "-static")
    check_refused_main("pkg-config, ${linker} ${static}, with its own main" "${says}" sh -c
                       "c++ -std=c++17 ${static} -fuse-ld=${linker} -o ownmain ${OWN_MAIN_SOURCE}/OwnMain.cpp $(pkg-config --static --cflags --libs orvex)"
                       WORKING_DIRECTORY ${WORK_DIR}/pc)
  endforeach()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} check(s) of the installed engine failed (in ${WORK_DIR})")
endif()
