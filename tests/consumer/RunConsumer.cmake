# Orvex as a game developer gets it: installed into a prefix (then moved, to show that
# nothing in it points back), a game in a folder of its own built against it with
# find_package(Orvex), with pkg-config in one compiler call and with meson, each on the
# shared engine and on the static one, and each program run headless to an Escape with its
# music playing through the installed plug-in.
# A game that defines a main of its own fails to link, with find_package and with
# pkg-config, by GNU ld and by lld, linked against shared and static system libraries.
# Inputs: ENGINE_BUILD, ENGINE_SOURCE, GAME_SOURCE, OWN_MAIN_SOURCE, TUNE (PX.mod), WORK_DIR,
# GENERATOR, OBJDUMP.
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

# The engine a program runs on: liborvex.so loaded by its SONAME, or none linked into it.
function(check_engine name program want)
  execute_process(COMMAND ${OBJDUMP} -p ${program} OUTPUT_VARIABLE headers)
  if(headers MATCHES "NEEDED +liborvex\\.so\\.0\\.1\n")
    set(got shared)
  elseif(headers MATCHES "NEEDED +liborvex")
    set(got "a liborvex without the SONAME liborvex.so.0.1")
  else()
    set(got static)
  endif()
  if(NOT got STREQUAL want)
    fail("${name}: the engine should be ${want}, the program has ${got}")
  endif()
  set(failures ${failures} PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
must_run("installing the engine" ${CMAKE_COMMAND} --install ${ENGINE_BUILD} --prefix ${WORK_DIR}/first)
file(RENAME ${WORK_DIR}/first ${WORK_DIR}/prefix)
set(prefix ${WORK_DIR}/prefix)

foreach(file include/orvex/orvex.h include/orvex/core/Game.h lib/liborvex.so lib/liborvex.so.0.1
        lib/liborvex.a lib/liborvex_main.a lib/orvex/npmod32.so lib/cmake/Orvex/OrvexConfig.cmake
        lib/cmake/Orvex/OrvexConfigVersion.cmake lib/cmake/Orvex/OrvexGame.cmake
        lib/pkgconfig/orvex.pc lib/pkgconfig/orvex-static.pc bin/orvex-mapview)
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
check_engine("find_package game" ${game}/hello shared)
check_game("find_package game, static" ${game}/static/hello_static ${game}/static)
check_engine("find_package game, static" ${game}/static/hello_static static)
# Its replay test, from the package's orvex_add_replay_test, in a folder below the game's
# without any enable_testing(): ctest in the top folder finds it.
get_filename_component(cmake_bin ${CMAKE_COMMAND} DIRECTORY)
must_run("the game's replay test" ${cmake_bin}/ctest --test-dir ${game} -R hello_replay
         --no-tests=error --output-on-failure)
# The installed engine's map viewer finds liborvex.so in the moved prefix.
must_run("the installed orvex-mapview" ${prefix}/bin/orvex-mapview --help)

# A program in the engine's own prefix (bin/) with no plug-in beside it finds the
# installed one in ../lib/orvex/.
file(COPY ${game}/hello ${TUNE} DESTINATION ${prefix}/bin)
check_game("game in the engine's bin/" ${prefix}/bin/hello ${prefix}/bin)

# The game's own install: the program with its tune and the plug-in beside it.
must_run("installing the game" ${CMAKE_COMMAND} --install ${game} --prefix ${WORK_DIR}/games)
check_game("installed game" ${WORK_DIR}/games/bin/hello ${WORK_DIR}/games/bin)

# pkg-config, one compiler call, as any build tool links: the plug-in is found through the
# library's run path, or the program's for the static engine.
set(ENV{PKG_CONFIG_PATH} ${prefix}/lib/pkgconfig)
foreach(way "orvex;shared;pc" "--static orvex;shared;pc-static-flag" "orvex-static;static;pc-static")
  list(GET way 0 module)
  list(GET way 1 engine)
  list(GET way 2 folder)
  separate_arguments(args UNIX_COMMAND "--cflags ${module}")
  execute_process(COMMAND pkg-config ${args} OUTPUT_VARIABLE cflags RESULT_VARIABLE result)
  if(NOT result EQUAL 0 OR cflags MATCHES "SDL" OR NOT cflags MATCHES "include/orvex")
    fail("pkg-config --cflags ${module}: '${cflags}' (exit ${result})")
  endif()
  file(MAKE_DIRECTORY ${WORK_DIR}/${folder})
  file(COPY ${TUNE} DESTINATION ${WORK_DIR}/${folder})
  must_run("compiling with pkg-config --cflags --libs ${module}" sh -c
           "c++ -std=c++17 -o hello ${GAME_SOURCE}/Hello.cpp $(pkg-config --cflags --libs ${module})"
           WORKING_DIRECTORY ${WORK_DIR}/${folder})
  check_game("pkg-config ${module} game" ${WORK_DIR}/${folder}/hello ${WORK_DIR}/${folder})
  check_engine("pkg-config ${module} game" ${WORK_DIR}/${folder}/hello ${engine})
endforeach()

# meson and ninja, from the same pkg-config files.
find_program(MESON meson)
if(NOT MESON)
  fail("meson not found (scripts/install-deps.sh installs it)")
else()
  set(meson_build ${WORK_DIR}/meson)
  must_run("configuring the game with meson" ${MESON} setup ${meson_build} ${GAME_SOURCE})
  must_run("building the game with meson" ${MESON} compile -C ${meson_build})
  file(COPY ${TUNE} DESTINATION ${meson_build})
  check_game("meson game" ${meson_build}/hello ${meson_build})
  check_engine("meson game" ${meson_build}/hello shared)
  check_game("meson game, static" ${meson_build}/hello_static ${meson_build})
  check_engine("meson game, static" ${meson_build}/hello_static static)
endif()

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
  foreach(way "orvex;-dynamic" "orvex-static;-static")
    list(GET way 0 module)
    list(GET way 1 static)
    if(static STREQUAL "-dynamic")
      set(static "")
    endif()
    check_refused_main("pkg-config ${module}, ${linker} ${static}, with its own main" "${says}" sh -c
                       "c++ -std=c++17 ${static} -fuse-ld=${linker} -o ownmain ${OWN_MAIN_SOURCE}/OwnMain.cpp $(pkg-config --cflags --libs ${module})"
                       WORKING_DIRECTORY ${WORK_DIR}/pc)
  endforeach()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} check(s) of the installed engine failed (in ${WORK_DIR})")
endif()
