# `cmake --install <build> --prefix P` puts a game developer's Orvex under P:
#   include/orvex/orvex.h and the other public headers, paths kept (core/Game.h ...)
#   lib/liborvex.so (SONAME liborvex.so.0.1)      the engine, what a game links by default
#   lib/liborvex.a                                the same engine to link into the program
#   lib/liborvex_main.a                           its entry point, linked with either
#   lib/orvex/npmod32.so                          the music plug-in
#   lib/cmake/Orvex/                              find_package(Orvex): Orvex::orvex,
#                                                 Orvex::orvex_main, orvex_add_game;
#                                                 COMPONENTS static adds Orvex::orvex_static
#   lib/pkgconfig/orvex.pc                        pkg-config --cflags --libs orvex
#   lib/pkgconfig/orvex-static.pc                 pkg-config --cflags --libs orvex-static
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
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS npmod32 EXPORT OrvexTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/orvex)
# A set of its own: its link line names SDL and the others, which only a game that asks
# for the static engine then needs to find (their development files included).
install(TARGETS orvex_static EXPORT OrvexStaticTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
if(TARGET orvex-mapview)
  # Finds liborvex.so in the prefix's lib/ wherever the prefix is moved.
  file(RELATIVE_PATH orvex_bin_to_lib /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${CMAKE_INSTALL_LIBDIR})
  set_target_properties(orvex-mapview PROPERTIES INSTALL_RPATH "$ORIGIN/${orvex_bin_to_lib}")
  install(TARGETS orvex-mapview RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(EXPORT OrvexTargets NAMESPACE Orvex:: DESTINATION ${ORVEX_CMAKE_DIR})
install(EXPORT OrvexStaticTargets NAMESPACE Orvex:: DESTINATION ${ORVEX_CMAKE_DIR})

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/OrvexConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/OrvexConfig.cmake
                              INSTALL_DESTINATION ${ORVEX_CMAKE_DIR})
# 0.x: a game asks for the minor version it was written against.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/OrvexConfigVersion.cmake
                                 COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/OrvexConfig.cmake ${PROJECT_BINARY_DIR}/OrvexConfigVersion.cmake
              ${CMAKE_CURRENT_LIST_DIR}/OrvexGame.cmake ${CMAKE_CURRENT_LIST_DIR}/OrvexFonts.cmake
              ${CMAKE_CURRENT_LIST_DIR}/OrvexReplayTest.cmake
              ${CMAKE_CURRENT_LIST_DIR}/RunReplayTest.cmake
        DESTINATION ${ORVEX_CMAKE_DIR})

# pkg-config: orvex (liborvex.so) and orvex-static (liborvex.a), from one template. The
# third-party libraries are plain -l flags (Requires would make pkgconf add their include
# folders to --cflags): the static engine's Libs carry them, since any link of it needs
# them, and orvex's Libs.private the same for a link that asks for static libraries.
# The library's folder goes into the program's run path, so that a game compiled anywhere
# finds it (liborvex.so finds the plug-in by its own run path); so does the plug-in's
# folder for the static engine, which loads the plug-in from the program.
set(ORVEX_PC_DEPENDENCIES)
foreach(module ORVEX_SDL2_TTF ORVEX_SDL2 ORVEX_PNG ORVEX_FONTCONFIG ORVEX_VORBISFILE ORVEX_X11
               ORVEX_PUGIXML ORVEX_ZLIB ORVEX_ZSTD)
  if(${module}_FOUND)
    foreach(dir ${${module}_LIBRARY_DIRS})
      # The linker searches its own folders anyway; only others need naming.
      if(NOT dir IN_LIST CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES)
        list(APPEND ORVEX_PC_DEPENDENCIES -L${dir})
      endif()
    endforeach()
    foreach(lib ${${module}_LIBRARIES})
      list(APPEND ORVEX_PC_DEPENDENCIES -l${lib})
    endforeach()
  endif()
endforeach()
list(APPEND ORVEX_PC_DEPENDENCIES -pthread)
foreach(lib ${CMAKE_DL_LIBS})
  list(APPEND ORVEX_PC_DEPENDENCIES -l${lib})
endforeach()
list(REMOVE_DUPLICATES ORVEX_PC_DEPENDENCIES)
list(JOIN ORVEX_PC_DEPENDENCIES " " ORVEX_PC_DEPENDENCIES)
# The prefix as seen from the .pc file's own folder, so that it moves with it.
file(RELATIVE_PATH ORVEX_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" ORVEX_PC_TO_PREFIX "${ORVEX_PC_TO_PREFIX}")
set(ORVEX_PC_LIBDIR ${CMAKE_INSTALL_LIBDIR})
set(ORVEX_PC_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR})

set(ORVEX_PC_DESCRIPTION "A small C++17 engine for full-screen 2D games")
set(ORVEX_PC_LIBS "-L\${libdir} -Wl,--undefined=orvex_engine_provides_main -lorvex_main -lorvex -Wl,-rpath,\${libdir}")
set(ORVEX_PC_LIBS_PRIVATE ${ORVEX_PC_DEPENDENCIES})
configure_file(${CMAKE_CURRENT_LIST_DIR}/orvex.pc.in ${PROJECT_BINARY_DIR}/orvex.pc @ONLY)

string(APPEND ORVEX_PC_DESCRIPTION ", linked into the program (liborvex.a)")
set(ORVEX_PC_LIBS "-L\${libdir} -Wl,--undefined=orvex_engine_provides_main -lorvex_main \${libdir}/liborvex.a ${ORVEX_PC_DEPENDENCIES} -Wl,-rpath,\${plugindir}")
set(ORVEX_PC_LIBS_PRIVATE "")
configure_file(${CMAKE_CURRENT_LIST_DIR}/orvex.pc.in ${PROJECT_BINARY_DIR}/orvex-static.pc @ONLY)

install(FILES ${PROJECT_BINARY_DIR}/orvex.pc ${PROJECT_BINARY_DIR}/orvex-static.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
