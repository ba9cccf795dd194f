# The engine's public headers: orvex.h and everything it pulls in, which is all a game may
# include. Every other header of the tree is private to the engine (and its tests). The
# build stages exactly these into <build>/include/orvex/ with their paths kept, and a game
# target's include path reaches only that folder; an install puts the same list under
# include/orvex/. Keep this list in step with what orvex.h includes.
set(ORVEX_PUBLIC_HEADERS
    orvex.h
    core/Bag.h
    core/Display.h
    core/Exception.h
    core/Game.h
    core/Registries.h
    graphics/BitmapLoading.h
    graphics/Image.h
    graphics/Picture.h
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
    sprite/DirectionalSprite.h
    sprite/Sprite.h
    music/ModPlayer.h
    sound/Sound.h
    sound/Volumes.h
    # The platform types the public API hands out (surfaces, the display, device
    # contexts, palettes) and the services beside them.
    platform/platform.h
    platform/Clock.h
    platform/Colour.h
    platform/DeviceContext.h
    platform/Diagnostics.h
    platform/Display.h
    platform/Geometry.h
    platform/Keyboard.h
    platform/Library.h
    platform/Result.h
    platform/Surface.h
    platform/Window.h)

# Copies the public headers into DESTINATION (configure time; a changed header makes the
# next build configure again, so the copies never go stale).
function(orvex_stage_public_headers destination)
  foreach(header ${ORVEX_PUBLIC_HEADERS})
    configure_file(${PROJECT_SOURCE_DIR}/${header} ${destination}/${header} COPYONLY)
  endforeach()
endfunction()
