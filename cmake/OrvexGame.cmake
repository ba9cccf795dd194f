# orvex_add_game(NAME SOURCES file... [ASSETS file...] [FONTS family...] [STATIC] [INSTALL])
#
# Builds a game on Orvex: an executable linked with the engine's entry point
# Orvex::orvex_main and the engine, Orvex::orvex (liborvex.so) or, with STATIC,
# Orvex::orvex_static (liborvex.a, linked into the program). Building it also copies the
# music plug-in and the listed asset files beside the program (target NAME_staging), so
# that it runs from its build folder with music. Relative
# asset paths are taken from the calling CMakeLists' folder; generated files may be listed
# too (their rule must be in the same folder, or the caller adds a dependency on
# NAME_staging).
#
# FONTS: the installed families the game opens with FontFamily, each as "Family", or with
# ":bold", ":italic" or ":bold:italic" ("DejaVu Serif:bold"). Natively fontconfig finds them
# when the game runs; the web build packs the file fontconfig gives for each one on the
# build machine, at its path there, so that the page finds the same face (docs/web.md).
#
# INSTALL: `cmake --install` also puts the program, its assets and the plug-in side by
# side in the binary folder (bin/) of the install prefix, with liborvex.so beside them
# unless the game is STATIC; the program finds it there wherever the folder is moved.
#
# The same function comes with add_subdirectory(orvex) and with find_package(Orvex)
# (STATIC there needs find_package(Orvex COMPONENTS static)).
include_guard(GLOBAL)
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/OrvexFonts.cmake)

function(orvex_add_game name)
  cmake_parse_arguments(PARSE_ARGV 1 game "STATIC;INSTALL" "" "SOURCES;ASSETS;FONTS")
  if(game_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "orvex_add_game(${name}): unknown arguments: ${game_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT game_SOURCES)
    message(FATAL_ERROR "orvex_add_game(${name}): no SOURCES given")
  endif()
  foreach(entry IN LISTS game_FONTS)
    orvex_parse_font_request(${name} "${entry}" font)
  endforeach()
  if(ORVEX_WEB)
    orvex_web_add_game(${ARGV})
    return()
  endif()

  set(engine Orvex::orvex)
  if(game_STATIC)
    set(engine Orvex::orvex_static)
    if(NOT TARGET ${engine})
      message(FATAL_ERROR "orvex_add_game(${name} STATIC): there is no Orvex::orvex_static; "
                          "ask for it with find_package(Orvex COMPONENTS static)")
    endif()
  endif()
  add_executable(${name} ${game_SOURCES})
  # The entry point first: it needs the engine's runMain, which a static engine after it
  # then provides.
  target_link_libraries(${name} PRIVATE Orvex::orvex_main ${engine})

  set(assets)
  foreach(asset IN LISTS game_ASSETS)
    get_filename_component(path "${asset}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND assets "${path}")
  endforeach()

  # The program's folder, read from its properties: naming the program itself here
  # would make it depend on its own staging. Built before the program links, so that
  # building the game alone also stages.
  set(property "$<TARGET_PROPERTY:${name},RUNTIME_OUTPUT_DIRECTORY>")
  set(folder "$<IF:$<BOOL:${property}>,${property},${CMAKE_CURRENT_BINARY_DIR}>")
  get_property(multi_config GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
  if(multi_config)
    string(APPEND folder "/$<CONFIG>")
  endif()
  # copy_if_different keeps it to a comparison when nothing changed.
  add_custom_target(${name}_staging
    COMMAND ${CMAKE_COMMAND} -E make_directory "${folder}"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "$<TARGET_FILE:Orvex::npmod32>" ${assets}
            "${folder}"
    DEPENDS ${assets}
    VERBATIM)
  # Inside the engine's own build the plug-in is a target to build first.
  if(TARGET npmod32)
    add_dependencies(${name}_staging npmod32)
  endif()
  add_dependencies(${name} ${name}_staging)
  if(TARGET orvex_games)
    add_dependencies(orvex_games ${name})
  endif()

  if(game_INSTALL)
    install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES "$<TARGET_FILE:Orvex::npmod32>" ${assets} DESTINATION ${CMAKE_INSTALL_BINDIR})
    if(NOT game_STATIC)
      # The library under the name the program asks for (its SONAME, a link) and the file
      # that link names.
      install(FILES "$<TARGET_FILE:Orvex::orvex>" "$<TARGET_SONAME_FILE:Orvex::orvex>"
              DESTINATION ${CMAKE_INSTALL_BINDIR})
      set_target_properties(${name} PROPERTIES INSTALL_RPATH "$ORIGIN")
    endif()
  endif()
endfunction()
