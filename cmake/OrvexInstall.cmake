# `cmake --install <build> --prefix P` puts a game developer's Orvex under P:
#   include/orvex/orvex.h and the other public headers, paths kept (core/Game.h ...)
#   lib/liborvex.a, lib/liborvex_main.a          the engine and its entry point
#   lib/orvex/npmod32.so                          the music plug-in
#   lib/cmake/Orvex/                              find_package(Orvex): Orvex::orvex,
#                                                 Orvex::orvex_main, orvex_add_game
#   lib/pkgconfig/orvex.pc                        pkg-config --static --cflags --libs orvex
#   bin/orvex-mapview                             a Tiled map drawn into a PNG (docs/tiled-maps.md)
# Nothing in it names the build or the prefix: the whole folder may be moved.
include(CMakePackageConfigHelpers)

set(ORVEX_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Orvex)

# Exactly the staged public headers, nothing else of the tree.
foreach(header ${ORVEX_PUBLIC_HEADERS})
  get_filename_component(folder ${header} DIRECTORY)
  install(FILES ${PROJECT_SOURCE_DIR}/${header}
          DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/orvex/${folder})
endforeach()

install(TARGETS orvex orvex_main EXPORT OrvexTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS npmod32 EXPORT OrvexTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/orvex)
if(TARGET orvex-mapview)
  install(TARGETS orvex-mapview RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(EXPORT OrvexTargets NAMESPACE Orvex:: DESTINATION ${ORVEX_CMAKE_DIR})

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/OrvexConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/OrvexConfig.cmake
                              INSTALL_DESTINATION ${ORVEX_CMAKE_DIR})
# 0.x: a game asks for the minor version it was written against.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/OrvexConfigVersion.cmake
                                 COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/OrvexConfig.cmake ${PROJECT_BINARY_DIR}/OrvexConfigVersion.cmake
              ${CMAKE_CURRENT_LIST_DIR}/OrvexGame.cmake
              ${CMAKE_CURRENT_LIST_DIR}/OrvexReplayTest.cmake
              ${CMAKE_CURRENT_LIST_DIR}/RunReplayTest.cmake
        DESTINATION ${ORVEX_CMAKE_DIR})

# pkg-config: the third-party libraries as plain -l flags in Libs.private (Requires.private
# would make pkgconf add their include folders to --cflags). The plug-in folder goes into
# the program's run path, so a game compiled anywhere finds the plug-in.
set(ORVEX_PC_LIBS_PRIVATE)
foreach(module ORVEX_SDL2_TTF ORVEX_SDL2 ORVEX_PNG ORVEX_FONTCONFIG ORVEX_VORBISFILE ORVEX_X11
               ORVEX_PUGIXML ORVEX_ZLIB ORVEX_ZSTD)
  if(${module}_FOUND)
    foreach(dir ${${module}_LIBRARY_DIRS})
      # The linker searches its own folders anyway; only others need naming.
      if(NOT dir IN_LIST CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES)
        list(APPEND ORVEX_PC_LIBS_PRIVATE -L${dir})
      endif()
    endforeach()
    foreach(lib ${${module}_LIBRARIES})
      list(APPEND ORVEX_PC_LIBS_PRIVATE -l${lib})
    endforeach()
  endif()
endforeach()
list(APPEND ORVEX_PC_LIBS_PRIVATE -pthread)
foreach(lib ${CMAKE_DL_LIBS})
  list(APPEND ORVEX_PC_LIBS_PRIVATE -l${lib})
endforeach()
list(REMOVE_DUPLICATES ORVEX_PC_LIBS_PRIVATE)
list(JOIN ORVEX_PC_LIBS_PRIVATE " " ORVEX_PC_LIBS_PRIVATE)
# The prefix as seen from the .pc file's own folder, so that it moves with it.
file(RELATIVE_PATH ORVEX_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" ORVEX_PC_TO_PREFIX "${ORVEX_PC_TO_PREFIX}")
set(ORVEX_PC_LIBDIR ${CMAKE_INSTALL_LIBDIR})
set(ORVEX_PC_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR})
configure_file(${CMAKE_CURRENT_LIST_DIR}/orvex.pc.in ${PROJECT_BINARY_DIR}/orvex.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/orvex.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
