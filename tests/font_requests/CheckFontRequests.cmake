# Each case asks orvex_font_files for a list of FONTS, in a cmake of its own (a refusal ends
# it), and compares the files it gives, or the reason it refuses, with the expected ones.
# The files are those of Debian's fonts-dejavu-core and -extra, which the engine's tests need.
cmake_minimum_required(VERSION 3.19)
set(dejavu /usr/share/fonts/truetype/dejavu)
file(MAKE_DIRECTORY ${WORK_DIR})
file(WRITE ${WORK_DIR}/ask.cmake "
cmake_minimum_required(VERSION 3.19)
include(${FONTS_MODULE})
orvex_font_files(Game files \${REQUESTS})
message(\"files: \${files}\")
")

# name | the FONTS, separated by '+' | the files, separated by '+', or the words of the refusal
set(cases
  "each style of a family|DejaVu Sans+DejaVu Sans:bold+DejaVu Sans:italic+DejaVu Sans:bold:italic|files: ${dejavu}/DejaVuSans.ttf+${dejavu}/DejaVuSans-Bold.ttf+${dejavu}/DejaVuSans-Oblique.ttf+${dejavu}/DejaVuSans-BoldOblique.ttf"
  "the styles in either order, the name in any case and spacing|dejavuserif:italic:bold|files: ${dejavu}/DejaVuSerif-BoldItalic.ttf"
  "one file for a face asked for twice|DejaVu Serif:bold+DejaVu Serif:bold|files: ${dejavu}/DejaVuSerif-Bold.ttf"
  "a family fontconfig stands another in for|Nowhere Sans:bold|FONTS \"Nowhere Sans:bold\": no such font family on this machine (fontconfig offers \"DejaVu Sans\""
  "a name with pattern characters|DejaVu-Sans,Mono:italic|FONTS \"DejaVu-Sans,Mono:italic\": no such font family"
  "a style the engine has not|DejaVu Sans:light|FONTS \"DejaVu Sans:light\" is not a family with its style"
  "a style twice|DejaVu Sans:bold:bold|FONTS \"DejaVu Sans:bold:bold\" is not a family with its style"
  "no family|:bold|FONTS \":bold\" is not a family with its style")

foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 requests)
  list(GET fields 2 expected)
  string(REPLACE "+" ";" requests "${requests}")
  string(REPLACE "+" ";" expected "${expected}")
  execute_process(COMMAND ${CMAKE_COMMAND} "-DREQUESTS=${requests}" -P ${WORK_DIR}/ask.cmake
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
  # The messages are wrapped at their spaces: compared as one line.
  string(REGEX REPLACE "[ \n]+" " " said "${out}${err}")
  string(REGEX REPLACE "[ \n]+" " " wanted "${expected}")
  string(FIND "${said}" "${wanted}" at)
  if(at LESS 0)
    message(SEND_ERROR "${name}: expected '${wanted}', got '${said}'")
  elseif(NOT expected MATCHES "^files: " AND code EQUAL 0)
    message(SEND_ERROR "${name}: refused, but cmake ended with exit code 0")
  endif()
endforeach()
