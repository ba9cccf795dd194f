# The engine above platform/ includes only the platform's face. Script mode:
#   cmake -DROOT=<source tree> -DSETTINGS=<file setting FACE and FOLDERS>
#         [-DEXTRA=<file> -DEXTRA_AS=<path it is checked as>] [-DSTAMP=<file>] -P CheckPlatformWall.cmake
# Lists every include of a platform internal (a platform/ header not in FACE) from the
# FOLDERS and fails; writes STAMP when there is none. EXTRA is one more file, read as if it
# were at EXTRA_AS (the wall's own test uses it to show that an offender is caught).
cmake_minimum_required(VERSION 3.16)
include(${SETTINGS})
set(pattern "^[ \t]*#[ \t]*include[ \t]*[\"<](platform/[^\">]+)[\">]")

set(files)
foreach(folder ${FOLDERS})
  file(GLOB_RECURSE found ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.hpp ${ROOT}/${folder}/*.cpp
       ${ROOT}/${folder}/*.cc)
  list(APPEND files ${found})
endforeach()

set(offenders)
function(check_file file name)
  file(STRINGS ${file} lines REGEX "${pattern}")
  foreach(line ${lines})
    string(REGEX REPLACE "${pattern}.*" "\\1" header "${line}")
    if(NOT header IN_LIST FACE)
      list(APPEND offenders "${name}: ${header}")
    endif()
  endforeach()
  set(offenders ${offenders} PARENT_SCOPE)
endfunction()

foreach(file ${files})
  file(RELATIVE_PATH name ${ROOT} ${file})
  check_file(${file} ${name})
endforeach()
if(EXTRA)
  check_file(${EXTRA} ${EXTRA_AS})
endif()

if(offenders)
  string(REPLACE ";" "\n  " text "${offenders}")
  message(FATAL_ERROR "The engine above platform/ includes a platform internal:\n  ${text}\n"
                      "It may include only the platform's face: the platform headers of "
                      "ORVEX_PUBLIC_HEADERS and ORVEX_PLATFORM_ENGINE_HEADERS "
                      "(cmake/OrvexPublicHeaders.cmake). Declare what it needs there, or keep "
                      "the code that needs the internal inside platform/.")
endif()
if(STAMP)
  file(WRITE ${STAMP} "")
endif()
