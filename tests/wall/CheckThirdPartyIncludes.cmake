# Only platform/ may include SDL, X11, libpng, fontconfig, libvorbis or libxxhash (tests,
# benchmarks and tools may too: they compare with SDL, write PNG files, encode OGG files and
# check the frame hash), and inside platform/ only sdl/ includes SDL. Lists every include
# that breaks either rule.
set(folders core graphics optical world sprite music sound demo examples)
set(pattern "^[ \t]*#[ \t]*include[ \t]*[<\"](SDL[^/]*\\.h|SDL2/|X11/|png\\.h|pngconf\\.h|libpng[^/]*/|fontconfig/|vorbis/|ogg/|xxhash\\.h)")
set(offenders)
foreach(folder ${folders})
  file(GLOB_RECURSE files ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.hpp ${ROOT}/${folder}/*.cpp
       ${ROOT}/${folder}/*.cc ${ROOT}/${folder}/*.c)
  foreach(file ${files})
    file(STRINGS ${file} lines REGEX "${pattern}")
    foreach(line ${lines})
      file(RELATIVE_PATH name ${ROOT} ${file})
      list(APPEND offenders "${name}: ${line}")
    endforeach()
  endforeach()
endforeach()
# The root header is the engine's too.
file(STRINGS ${ROOT}/orvex.h lines REGEX "${pattern}")
foreach(line ${lines})
  list(APPEND offenders "orvex.h: ${line}")
endforeach()
if(offenders)
  string(REPLACE ";" "\n  " text "${offenders}")
  message(FATAL_ERROR "Only platform/ may include SDL, X11, libpng, fontconfig, libvorbis or libxxhash:\n  ${text}")
endif()

# Inside platform/, SDL is spoken by sdl/ alone: the backend and the decoders that SDL lends
# every backend (bitmaps, WAV files, the text font). The rest of the layer reaches them
# through its own service headers.
set(sdl_pattern "^[ \t]*#[ \t]*include[ \t]*[<\"](SDL[^/]*\\.h|SDL2/)")
file(GLOB_RECURSE files ${ROOT}/platform/*.h ${ROOT}/platform/*.cpp)
set(offenders)
foreach(file ${files})
  file(RELATIVE_PATH name ${ROOT} ${file})
  if(name MATCHES "^platform/sdl/")
    continue()
  endif()
  file(STRINGS ${file} lines REGEX "${sdl_pattern}")
  foreach(line ${lines})
    list(APPEND offenders "${name}: ${line}")
  endforeach()
endforeach()
if(offenders)
  string(REPLACE ";" "\n  " text "${offenders}")
  message(FATAL_ERROR "Inside platform/, only sdl/ may include SDL:\n  ${text}")
endif()
