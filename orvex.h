/// @file
/// Orvex: the whole public API of the engine in one header.
#pragma once
#pragma GCC visibility push(default)

#include <iostream>  // the engine logs from static construction on

#include "core/Bag.h"
#include "core/Display.h"
#include "core/Exception.h"
#include "core/Game.h"
#include "core/Gamepad.h"
#include "core/Mouse.h"
#include "core/Registries.h"
#include "core/UserFiles.h"

#include "graphics/BitmapLoading.h"
#include "graphics/Font.h"
#include "graphics/Image.h"
#include "graphics/Picture.h"
#include "graphics/Shapes.h"
#include "graphics/TextImage.h"

#include "optical/Angle.h"
#include "optical/Animation.h"
#include "optical/DirectionalImage.h"
#include "optical/Optical.h"

#include "world/AbstractWorld.h"
#include "world/MapLayout.h"
#include "world/MapWorld.h"
#include "world/ParallaxSupportingWorld.h"
#include "world/ParallaxWorld.h"
#include "world/TiledMap.h"
#include "world/TiledMapWorld.h"
#include "world/tiled/Colour.h"
#include "world/tiled/Map.h"
#include "world/tiled/MapReader.h"
#include "world/tiled/Properties.h"

#include "sprite/CollisionGrid.h"
#include "sprite/DirectionalSprite.h"
#include "sprite/Sprite.h"

#include "music/ModPlayer.h"
#include "music/MusicTrack.h"

#include "sound/Sound.h"
#include "sound/Volumes.h"
#pragma GCC visibility pop
