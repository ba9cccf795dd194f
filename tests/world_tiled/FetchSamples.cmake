# Brings Debian's sample Tiled maps into DIR for the samples test: Tiled's examples (package
# tiled) and Battle Tanks' maps (package btanks-data). The packages are downloaded once
# into DIR with `apt-get download` (never installed, never committed) and unpacked into
# DIR/root on every run; Debian gzips the larger example files, and they are unpacked too.
# DIR/status.txt says "ready" or why the samples are not there, for the test to skip with.
#   cmake -DDIR=<folder> -P FetchSamples.cmake
cmake_minimum_required(VERSION 3.16)
set(packages tiled btanks-data)
file(MAKE_DIRECTORY ${DIR})
set(status ${DIR}/status.txt)

function(unavailable why)
  file(WRITE ${status} "${why}\n")
  message(STATUS "Tiled sample maps not available: ${why}")
  return()
endfunction()

find_program(APT_GET apt-get)
find_program(DPKG_DEB dpkg-deb)
find_program(GZIP gzip)
if(NOT APT_GET OR NOT DPKG_DEB OR NOT GZIP)
  unavailable("apt-get, dpkg-deb and gzip are needed (a Debian system)")
  return()
endif()

foreach(package ${packages})
  file(GLOB deb ${DIR}/${package}_*.deb)
  if(NOT deb)
    execute_process(COMMAND ${APT_GET} download ${package} WORKING_DIRECTORY ${DIR}
                    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 240)
    file(GLOB deb ${DIR}/${package}_*.deb)
    if(NOT result EQUAL 0 OR NOT deb)
      string(STRIP "${err}" err)
      string(REGEX REPLACE "\n.*" "" err "${err}")
      unavailable("apt-get download ${package} failed (${result}): ${err}")
      return()
    endif()
  endif()
  list(APPEND debs ${deb})
endforeach()

file(REMOVE_RECURSE ${DIR}/root)
file(MAKE_DIRECTORY ${DIR}/root)
foreach(deb ${debs})
  execute_process(COMMAND ${DPKG_DEB} -x ${deb} ${DIR}/root RESULT_VARIABLE result ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    unavailable("dpkg-deb -x ${deb} failed: ${err}")
    return()
  endif()
endforeach()

file(GLOB_RECURSE packed ${DIR}/root/usr/share/doc/tiled/examples/*.gz)
foreach(file ${packed})
  execute_process(COMMAND ${GZIP} -d -f ${file} RESULT_VARIABLE result ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    unavailable("gzip -d ${file} failed: ${err}")
    return()
  endif()
endforeach()
file(WRITE ${status} "ready\n")
