# A game target's include path holds the staged public headers and nothing of SDL, X11,
# libpng or fontconfig; with exactly that path orvex.h compiles, a platform internal is
# out of reach, and copying an owning platform type does not compile.
include(${FLAGS})
file(MAKE_DIRECTORY ${WORK_DIR})

foreach(dir ${GAME_INCLUDE_DIRS})
  foreach(third ${THIRD_PARTY_DIRS})
    if(dir STREQUAL third)
      message(FATAL_ERROR "a game's include path holds the third-party folder ${dir}")
    endif()
  endforeach()
  string(FIND "${dir}/" "${SOURCE_ROOT}/" in_source)
  string(FIND "${dir}/" "${BINARY_ROOT}/" in_build)
  if(in_source EQUAL 0 AND NOT in_build EQUAL 0)
    message(FATAL_ERROR "a game's include path reaches into the source tree: ${dir}")
  endif()
endforeach()
if(NOT GAME_INCLUDE_DIRS)
  message(FATAL_ERROR "no include folder for a game: the probe's flags were not read")
endif()

set(flags -std=c++17 -fsyntax-only)
foreach(dir ${GAME_INCLUDE_DIRS})
  list(APPEND flags -I${dir})
endforeach()
foreach(definition ${GAME_DEFINITIONS})
  list(APPEND flags -D${definition})
endforeach()

# Compiles one probe; EXPECT is PASS or FAIL, and a failure must mention MUST_MENTION.
function(probe label source expect must_mention)
  execute_process(COMMAND ${COMPILER} ${flags} ${ARGN} ${PROBES}/${source}
                  WORKING_DIRECTORY ${WORK_DIR}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expect STREQUAL "PASS" AND NOT result EQUAL 0)
    message(FATAL_ERROR "${label}: expected to compile as a game, but:\n${out}${err}")
  endif()
  if(expect STREQUAL "FAIL")
    if(result EQUAL 0)
      message(FATAL_ERROR "${label}: compiled, but must not")
    endif()
    string(FIND "${out}${err}" "${must_mention}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${label}: failed, but not for '${must_mention}':\n${out}${err}")
    endif()
  endif()
endfunction()

probe("orvex.h alone" GameProbe.cpp PASS "")
# The internal the probe reaches for must be in the tree: a probe of a header that moved or
# went away would fail to compile for that alone and prove nothing.
file(STRINGS ${PROBES}/PrivateProbe.cpp internal REGEX "^#include \"")
string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" internal "${internal}")
if(NOT internal OR NOT EXISTS ${SOURCE_ROOT}/${internal})
  message(FATAL_ERROR "PrivateProbe.cpp reaches for '${internal}', which is not in the source "
                      "tree: point it at the surface internals where they now live")
endif()
get_filename_component(internal_name ${internal} NAME)
probe("a platform internal" PrivateProbe.cpp FAIL "${internal_name}")
# A copyable type first, so that a failure below is the copy's and nothing else's.
probe("copying a Rect" CopyProbe.cpp PASS "" -DCOPIED=Rect)
foreach(type Palette Surface DeviceContext)
  probe("copying a ${type}" CopyProbe.cpp FAIL "deleted" -DCOPIED=${type})
endforeach()
