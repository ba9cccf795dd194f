# The paths the documents name, checked against the tree: in README.md, bench/README.md and
# docs/*.md, every word in backticks that starts with a folder of this repository
# (`platform/display/Surface.h`, `tests/replay`, the script of `bash bench/run.sh`) names a
# file or folder that exists; `*` stands for any name, as in `platform/display/PixelMemory.*`.
# Words with a placeholder (`<name>`, `...`) are patterns, not paths, and paths that start
# elsewhere (a build folder, an install prefix) are not the tree's.
# Inputs: ROOT.
cmake_minimum_required(VERSION 3.16)
include(${CMAKE_CURRENT_LIST_DIR}/../support/Failures.cmake)

file(GLOB documents RELATIVE ${ROOT} ${ROOT}/README.md ${ROOT}/bench/README.md
     ${ROOT}/docs/*.md)

# The repository's folders at the top, without the build folders a checkout may hold.
file(GLOB entries RELATIVE ${ROOT} LIST_DIRECTORIES true ${ROOT}/*)
set(folders)
foreach(entry ${entries})
  if(IS_DIRECTORY ${ROOT}/${entry} AND NOT entry MATCHES "^(build|\\.)")
    list(APPEND folders ${entry})
  endif()
endforeach()

set(checked 0)
foreach(document ${documents})
  file(READ ${ROOT}/${document} text)
  # Fenced blocks are code, whose backticks would pair with those of the prose; a ";"
  # would split a CMake list.
  string(REGEX REPLACE "```[^`]*```" "" text "${text}")
  string(REPLACE ";" " " text "${text}")
  string(REGEX MATCHALL "`[^`]+`" spans "${text}")
  foreach(span ${spans})
    string(REGEX MATCHALL "[^` \t\r\n]+" words "${span}")
    foreach(word ${words})
      string(REGEX REPLACE "^[(\"']+" "" word "${word}")
      string(REGEX REPLACE "[)\"',:.]+$" "" word "${word}")
      if(word MATCHES "[<>$]|\\.\\.\\." OR NOT word MATCHES "^([A-Za-z0-9_.-]+)/")
        continue()
      endif()
      if(NOT CMAKE_MATCH_1 IN_LIST folders)
        continue()
      endif()
      math(EXPR checked "${checked} + 1")
      string(REGEX REPLACE "/+$" "" path "${word}")
      if(path MATCHES "\\*")
        file(GLOB found LIST_DIRECTORIES true ${ROOT}/${path})
      elseif(EXISTS ${ROOT}/${path})
        set(found ${path})
      else()
        set(found)
      endif()
      if(NOT found)
        fail("${document} names `${word}`, which is not in the tree")
      endif()
    endforeach()
  endforeach()
endforeach()

if(checked EQUAL 0)
  fail("no path of the tree found in ${documents}: the check reads nothing")
endif()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} path(s) named in the documents do not exist")
endif()
