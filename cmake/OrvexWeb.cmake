# The web build: the engine compiled by emscripten (emcmake cmake; `make web` does it all).
# Included by the top-level CMakeLists before its options when the compiler is emscripten.
#
# The libraries emscripten lacks come from ORVEX_WEB_PREFIX, where scripts/build-web-deps.sh
# builds them from Debian's source packages. The assets come from a native build
# (ORVEX_WEB_HOST_BUILD): their generators run on the build machine, not in a browser.
#
# Each game is linked twice from the same objects:
#   - a page: <program folder>/index.html with <program>.js, .wasm and .data (the assets
#     packed in), the sdl backend drawing into the page's canvas;
#   - a node program: <build>/node/<program>.js, which reads node's environment and the
#     real file system (so ORVEX_DRIVER=headless, a keyboard script and ORVEX_FRAME_HASHES
#     work as they do natively) and finds its assets beside it.
include_guard(GLOBAL)
if(CMAKE_VERSION VERSION_LESS 3.19)
  message(FATAL_ERROR "The web build needs CMake 3.19 or later (cmake_language DEFER)")
endif()

set(ORVEX_WEB ON)
set(ORVEX_WEB_PREFIX ${CMAKE_BINARY_DIR}/deps/prefix
    CACHE PATH "Where scripts/build-web-deps.sh installed the web build's libraries")
set(ORVEX_WEB_HOST_BUILD ${CMAKE_SOURCE_DIR}/build
    CACHE PATH "A native build of Orvex whose generated assets the pages pack")
if(NOT EXISTS ${ORVEX_WEB_PREFIX}/lib/libSDL2.a)
  message(FATAL_ERROR "No SDL2 for the web in ${ORVEX_WEB_PREFIX}: build the libraries with "
                      "scripts/build-web-deps.sh (make web does)")
endif()

# Only the web prefix is searched: none of the build machine's own libraries.
set(ENV{PKG_CONFIG_LIBDIR} ${ORVEX_WEB_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
list(PREPEND CMAKE_FIND_ROOT_PATH ${ORVEX_WEB_PREFIX})

# Tests, benchmarks and tools run natively; the web build makes the games, and its tests
# are the games' replays (orvex_add_replay_test, below) and the page in a browser.
set(ORVEX_BUILD_BENCH OFF)
set(ORVEX_BUILD_MAPVIEW OFF)

# The engine reports failures as exceptions: they must be caught in wasm too.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

find_program(ORVEX_WEB_NODE node REQUIRED)
# The page test drives Chromium with Debian's python3-selenium, installed for /usr/bin/python3.
find_program(ORVEX_WEB_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
set(ORVEX_WEB_RUNNER ${CMAKE_CURRENT_LIST_DIR}/web/RunNodeReplay.cmake)
set(ORVEX_WEB_SHELL ${CMAKE_CURRENT_LIST_DIR}/web/index.html.in)
set(ORVEX_WEB_NODE_PRE ${CMAKE_CURRENT_LIST_DIR}/web/node-pre.js)
# The text font, packed with each page where the native backend finds it on Debian.
set(ORVEX_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(ORVEX_WEB_COMMON_LINK -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
    # What emscripten's own SDL2 port would add: SDL's audio resumes the page's audio
    # context on the first key or click.
    # (named in a file: the names begin with a dollar sign, which no generator passes on
    # to the shell unharmed).
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_LIST_DIR}/web/library-functions.json
    -sEXPORTED_RUNTIME_METHODS=FS)

# The built-in plug-ins: their entry points by name, found by loadLibrary before any
# folder is searched (wasm has no dlopen). The names come from the plug-in's export list.
function(orvex_web_builtin_plugins out)
  file(STRINGS ${PROJECT_SOURCE_DIR}/plugins/npmod32/exports.map lines REGEX "^ +ModPlug_[A-Za-z]+;")
  set(entries "")
  foreach(line ${lines})
    string(STRIP "${line}" symbol)
    string(REPLACE ";" "" symbol "${symbol}")
    string(APPEND entries "    {\"${symbol}\", reinterpret_cast<void*>(&${symbol})},\n")
  endforeach()
  set(ENTRIES "${entries}")
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/web/BuiltInLibraries.cpp.in ${out} @ONLY)
endfunction()

# The node program of a game: the page's sources, libraries and options, linked for node.
function(orvex_web_node_program name)
  get_target_property(sources ${name} SOURCES)
  get_target_property(source_dir ${name} SOURCE_DIR)
  set(absolute)
  foreach(s ${sources})
    get_filename_component(p "${s}" ABSOLUTE BASE_DIR "${source_dir}")
    list(APPEND absolute "${p}")
  endforeach()
  add_executable(${name}_node ${absolute})
  foreach(property LINK_LIBRARIES COMPILE_OPTIONS COMPILE_DEFINITIONS INCLUDE_DIRECTORIES)
    get_target_property(value ${name} ${property})
    if(value)
      set_property(TARGET ${name}_node PROPERTY ${property} "${value}")
    endif()
  endforeach()
  set_target_properties(${name}_node PROPERTIES OUTPUT_NAME ${name} SUFFIX ".js"
                        RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/node)
  # Compiled as it loads: the asynchronous loader of this emscripten fetches the .wasm
  # as a URL, which a path is not.
  target_link_options(${name}_node PRIVATE ${ORVEX_WEB_COMMON_LINK} -sNODERAWFS=1
                      -sWASM_ASYNC_COMPILATION=0
                      -sENVIRONMENT=node --pre-js ${ORVEX_WEB_NODE_PRE})
  set_property(TARGET ${name}_node APPEND PROPERTY LINK_DEPENDS ${ORVEX_WEB_NODE_PRE})
  get_target_property(assets ${name} ORVEX_WEB_ASSETS)
  if(assets)
    add_custom_command(TARGET ${name}_node POST_BUILD
                       COMMAND ${CMAKE_COMMAND} -E copy_if_different ${assets}
                               ${PROJECT_BINARY_DIR}/node VERBATIM)
  endif()
endfunction()

# orvex_add_game on the web: the page (target NAME) and the node program (NAME_node).
function(orvex_web_add_game name)
  cmake_parse_arguments(PARSE_ARGV 1 game "INSTALL" "" "SOURCES;ASSETS;FONTS")
  add_executable(${name} ${game_SOURCES})
  target_link_libraries(${name} PRIVATE Orvex::orvex Orvex::orvex_main orvex_web_plugins)
  set(assets)
  set(pack)
  foreach(asset IN LISTS game_ASSETS)
    get_filename_component(path "${asset}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    get_filename_component(file "${path}" NAME)
    list(APPEND assets "${path}")
    list(APPEND pack "SHELL:--preload-file ${path}@/${file}")
  endforeach()
  orvex_font_files(${name} fonts ${game_FONTS})
  list(APPEND fonts ${ORVEX_WEB_FONT})
  list(REMOVE_DUPLICATES fonts)
  foreach(font IN LISTS fonts)
    list(APPEND pack "SHELL:--preload-file ${font}@${font}")
  endforeach()
  set_target_properties(${name} PROPERTIES SUFFIX ".js" ORVEX_WEB_ASSETS "${assets}")
  target_link_options(${name} PRIVATE ${ORVEX_WEB_COMMON_LINK} -sENVIRONMENT=web ${pack})
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${assets} ${fonts})
  # The page beside the program, wherever the caller puts the program.
  set(property "$<TARGET_PROPERTY:${name},RUNTIME_OUTPUT_DIRECTORY>")
  set(folder "$<IF:$<BOOL:${property}>,${property},${CMAKE_CURRENT_BINARY_DIR}>")
  set(GAME_NAME ${name})
  set(GAME_SCRIPT ${name}.js)
  configure_file(${ORVEX_WEB_SHELL} ${CMAKE_CURRENT_BINARY_DIR}/${name}-index.html @ONLY)
  # A new page is copied when the program links: a change of the page links it again.
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/${name}-index.html)
  add_custom_command(TARGET ${name} POST_BUILD
                     COMMAND ${CMAKE_COMMAND} -E copy_if_different
                             ${CMAKE_CURRENT_BINARY_DIR}/${name}-index.html "${folder}/index.html"
                     VERBATIM)
  cmake_language(EVAL CODE "cmake_language(DEFER CALL orvex_web_node_program [[${name}]])")
endfunction()

# orvex_add_replay_test on the web: the node program run with the keyboard script must
# write what the native program (of ORVEX_WEB_HOST_BUILD) writes, byte for byte: its lines
# and its frame hashes. The native replay test compares those with the golden file.
function(orvex_web_add_replay_test name target script golden)
  cmake_parse_arguments(PARSE_ARGV 4 arg "" "WORKING_DIRECTORY;TIMEOUT" "")
  get_filename_component(script ${script} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  get_target_property(folder ${target} RUNTIME_OUTPUT_DIRECTORY)
  if(NOT folder)
    set(folder ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  file(RELATIVE_PATH relative ${PROJECT_BINARY_DIR} ${folder})
  set(native_dir ${ORVEX_WEB_HOST_BUILD}/${relative})
  set(timeout 300)
  if(arg_TIMEOUT)
    set(timeout ${arg_TIMEOUT})
  endif()
  add_test(NAME web_${name}
           COMMAND ${CMAKE_COMMAND} -DNAME=web_${name} -DNATIVE=${native_dir}/${target}
                   -DNATIVE_DIR=${native_dir} -DNODE=${ORVEX_WEB_NODE}
                   -DSCRIPT_JS=${PROJECT_BINARY_DIR}/node/${target}.js -DKEYS=${script}
                   -DOUTPUT_DIR=${CMAKE_CURRENT_BINARY_DIR}/web_${name} -DTIMEOUT=${timeout}
                   -P ${ORVEX_WEB_RUNNER})
  set_tests_properties(web_${name} PROPERTIES TIMEOUT ${timeout} LABELS web)
endfunction()

# A game's page in headless Chromium, driven by a script of tests/web (page_test.py, the
# demo's, unless SCRIPT names another): skipped when no browser, chromedriver or selenium
# is installed. Alone on the machine: it reads the page in real time.
function(orvex_web_add_page_test name page)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "SCRIPT" "")
  set(script page_test.py)
  if(arg_SCRIPT)
    set(script ${arg_SCRIPT})
  endif()
  add_test(NAME ${name}
           COMMAND ${ORVEX_WEB_PYTHON} ${PROJECT_SOURCE_DIR}/tests/web/${script}
                   ${PROJECT_BINARY_DIR} ${page} ${CMAKE_CURRENT_BINARY_DIR}/${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT 120 LABELS web SKIP_RETURN_CODE 77
                                          RUN_SERIAL TRUE)
endfunction()
