# The engine's public headers: orvex.h and everything it pulls in, which is all a game may
# include. Every other header of the tree is private to the engine (and its tests), and so
# are its symbols: only the public headers' declarations are exported from liborvex.so. The
# build stages exactly these into <build>/include/orvex/ with their paths kept, and a game
# target's include path reaches only that folder; an install puts the same list under
# include/orvex/. Keep this list in step with what orvex.h includes.
set(ORVEX_PUBLIC_HEADERS
    orvex.h
    core/Bag.h
    core/Display.h
    core/Exception.h
    core/Game.h
    core/Gamepad.h
    core/Mouse.h
    core/Registries.h
    core/UserFiles.h
    graphics/BitmapLoading.h
    graphics/Font.h
    graphics/Image.h
    graphics/Picture.h
    graphics/Shapes.h
    graphics/TextImage.h
    optical/Angle.h
    optical/Animation.h
    optical/DirectionalImage.h
    optical/Optical.h
    world/AbstractWorld.h
    world/MapLayout.h
    world/MapWorld.h
    world/ParallaxSupportingWorld.h
    world/ParallaxWorld.h
    world/TiledMap.h
    world/TiledMapWorld.h
    world/tiled/Colour.h
    world/tiled/Map.h
    world/tiled/MapReader.h
    world/tiled/Properties.h
    sprite/CollisionGrid.h
    sprite/DirectionalSprite.h
    sprite/Sprite.h
    music/ModPlayer.h
    music/MusicTrack.h
    sound/Sound.h
    sound/Volumes.h
    # The platform types the public API hands out (surfaces, the display, device
    # contexts, palettes) and the services beside them.
    platform/platform.h
    platform/system/Clock.h
    platform/display/Colour.h
    platform/drawing/DeviceContext.h
    platform/drawing/Font.h
    platform/Diagnostics.h
    platform/display/Display.h
    platform/input/Gamepad.h
    platform/Geometry.h
    platform/input/KeyNames.h
    platform/input/Keyboard.h
    platform/input/Mouse.h
    platform/system/Library.h
    platform/Result.h
    platform/display/Surface.h
    platform/system/Window.h)

# Fails the configuration when the list and what orvex.h pulls in (its quoted includes,
# followed through) differ: a header added to the API is named here, and the message says
# which one.
function(orvex_check_public_headers)
  set(reached)
  set(pending orvex.h)
  while(pending)
    list(POP_FRONT pending header)
    if(header IN_LIST reached)
      continue()
    endif()
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${header})
      message(FATAL_ERROR "A public header includes ${header}, which does not exist")
    endif()
    list(APPEND reached ${header})
    file(STRINGS ${PROJECT_SOURCE_DIR}/${header} lines REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)\".*" "\\1" included "${line}")
      list(APPEND pending ${included})
    endforeach()
  endwhile()
  foreach(header IN LISTS reached)
    if(NOT header IN_LIST ORVEX_PUBLIC_HEADERS)
      message(FATAL_ERROR "orvex.h pulls in ${header}: add it to ORVEX_PUBLIC_HEADERS in "
                          "cmake/OrvexPublicHeaders.cmake (or keep it out of the public headers)")
    endif()
  endforeach()
  foreach(header IN LISTS ORVEX_PUBLIC_HEADERS)
    if(NOT header IN_LIST reached)
      message(FATAL_ERROR "${header} is listed in ORVEX_PUBLIC_HEADERS but orvex.h does not "
                          "pull it in")
    endif()
    # The engine is compiled with hidden symbols: what a public header declares leaves
    # liborvex.so only inside this region.
    # (A region of hidden ones may sit inside, for the engine's own types it names.)
    file(STRINGS ${PROJECT_SOURCE_DIR}/${header} pragmas REGEX "^#pragma GCC visibility ")
    set(pushes ${pragmas})
    list(FILTER pushes INCLUDE REGEX "push")
    list(LENGTH pragmas all)
    list(LENGTH pushes opened)
    math(EXPR closed "${all} - ${opened}")
    set(first "")
    set(last "")
    if(pragmas)
      list(GET pragmas 0 first)
      list(GET pragmas -1 last)
    endif()
    if(NOT first STREQUAL "#pragma GCC visibility push(default)"
       OR NOT last STREQUAL "#pragma GCC visibility pop" OR NOT opened EQUAL closed)
      message(FATAL_ERROR "${header}: a public header opens with `#pragma GCC visibility "
                          "push(default)` after `#pragma once` and ends with `#pragma GCC "
                          "visibility pop` (what it declares is exported from liborvex.so "
                          "only between them)")
    endif()
  endforeach()
endfunction()

# Copies the public headers into DESTINATION (configure time; a changed header makes the
# next build configure again, so the copies never go stale).
function(orvex_stage_public_headers destination)
  orvex_check_public_headers()
  foreach(header ${ORVEX_PUBLIC_HEADERS})
    configure_file(${PROJECT_SOURCE_DIR}/${header} ${destination}/${header} COPYONLY)
  endforeach()
endfunction()

# The platform's face to the engine above it: the platform headers of the public list and
# the services below, which only the engine uses (a game never sees them). Every other
# header under platform/ is internal to it; the build stops when core/, graphics/,
# optical/, world/, sprite/, music/ or sound/ include one (cmake/CheckPlatformWall.cmake).
set(ORVEX_PLATFORM_ENGINE_HEADERS
    platform/LittleEndian.h
    platform/PrintableText.h
    platform/audio/Audio.h
    platform/drawing/PngImage.h
    platform/drawing/Shapes.h
    platform/drawing/TransparentPixels.h
    platform/system/AssetFiles.h
    platform/system/Files.h)

set(ORVEX_ENGINE_FOLDERS core graphics optical world sprite music sound)

# Every platform header the engine above platform/ may include.
function(orvex_platform_face out)
  set(face ${ORVEX_PLATFORM_ENGINE_HEADERS})
  foreach(header ${ORVEX_PUBLIC_HEADERS})
    if(header MATCHES "^platform/")
      list(APPEND face ${header})
    endif()
  endforeach()
  set(${out} ${face} PARENT_SCOPE)
endfunction()
