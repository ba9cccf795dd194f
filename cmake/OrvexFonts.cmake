# A game's FONTS (see orvex_add_game): installed font families with their styles, checked
# natively and packed with each page on the web (cmake/OrvexWeb.cmake).
include_guard(GLOBAL)

# One entry of FONTS as its family and styles: the family into <out>_FAMILY, and <out>_BOLD
# and <out>_ITALIC ON or OFF. Any other style is refused, naming the game and the entry.
function(orvex_parse_font_request game entry out)
  string(REGEX MATCH "^([^:]+)((:(bold|italic))*)$" whole "${entry}")
  string(STRIP "${CMAKE_MATCH_1}" family)
  set(styles "${CMAKE_MATCH_2}")
  if(NOT whole OR family STREQUAL "" OR styles MATCHES "bold.*bold|italic.*italic")
    message(FATAL_ERROR "orvex_add_game(${game}): FONTS \"${entry}\" is not a family with "
                        "its style: \"Family\", \"Family:bold\", \"Family:italic\" or "
                        "\"Family:bold:italic\"")
  endif()
  set(bold OFF)
  set(italic OFF)
  if(styles MATCHES ":bold")
    set(bold ON)
  endif()
  if(styles MATCHES ":italic")
    set(italic ON)
  endif()
  set(${out}_FAMILY "${family}" PARENT_SCOPE)
  set(${out}_BOLD ${bold} PARENT_SCOPE)
  set(${out}_ITALIC ${italic} PARENT_SCOPE)
endfunction()

# The font files of a game's FONTS into out, as fontconfig gives them on the build machine:
# the native lookup's answer, which the web build packs at its path so that the page's
# lookup (platform/sdl/FontLookup.cpp) finds that face where Debian's font packages put it.
# A family fontconfig does not have is refused, naming the game and the entry.
function(orvex_font_files game out)
  find_program(ORVEX_FC_MATCH fc-match)
  set(files)
  foreach(entry IN LISTS ARGN)
    orvex_parse_font_request(${game} "${entry}" font)
    if(NOT ORVEX_FC_MATCH)
      message(FATAL_ERROR "orvex_add_game(${game}): FONTS \"${entry}\" needs fontconfig's "
                          "fc-match on the build machine (Debian's package fontconfig)")
    endif()
    # The family field by field, its pattern syntax characters escaped, as the native
    # lookup builds its pattern.
    string(REGEX REPLACE "([-:,\\])" "\\\\1" pattern "${font_FAMILY}")
    if(font_BOLD)
      string(APPEND pattern ":weight=bold")
    endif()
    if(font_ITALIC)
      string(APPEND pattern ":slant=italic")
    endif()
    execute_process(COMMAND ${ORVEX_FC_MATCH} -f "%{file}\n%{family}" "${pattern}"
                    OUTPUT_VARIABLE answer RESULT_VARIABLE failed)
    string(REPLACE "\n" ";" answer "${answer}")
    list(GET answer 0 file)
    set(families "")
    list(LENGTH answer lines)
    if(lines GREATER 1)
      list(GET answer 1 families)
    endif()
    # fontconfig answers any name with some font: the family must be among its own names.
    string(REPLACE " " "" wanted "${font_FAMILY}")
    string(TOLOWER "${wanted}" wanted)
    string(REPLACE " " "" offered "${families}")
    string(TOLOWER "${offered}" offered)
    string(REPLACE "," ";" offered "${offered}")
    if(failed OR NOT EXISTS "${file}" OR NOT wanted IN_LIST offered)
      message(FATAL_ERROR "orvex_add_game(${game}): FONTS \"${entry}\": no such font family "
                          "on this machine (fontconfig offers \"${families}\" in ${file}); "
                          "install the package of its fonts")
    endif()
    list(APPEND files "${file}")
  endforeach()
  list(REMOVE_DUPLICATES files)
  set(${out} "${files}" PARENT_SCOPE)
endfunction()
