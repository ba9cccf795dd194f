// The display and the keyboard: the base init, the steps around the game's frame(), the
// key query and the accessors.
#include "core/Display.h"

#include <algorithm>
#include <iostream>
#include <iterator>
#include <string>

#include "core/BaseInit.h"
#include "core/Exception.h"
#include "core/FailureReason.h"
#include "core/Game.h"
#include "core/Mouse.h"
#include "core/Registries.h"
#include "graphics/Shapes.h"
#include "sprite/Sprite.h"
#include "world/AbstractWorld.h"

namespace orvex {

platform::Display* directDraw = nullptr;
platform::Input* directInput = nullptr;
platform::Caps driverCapabilities;
platform::Surface* primarySurface = nullptr;
platform::Surface* backBuffer = nullptr;
platform::KeyboardDevice* keyboardDevice = nullptr;
std::uint8_t keyboardState[256] = {};

namespace {

// The last frame's snapshot, which keyPressed and keyReleased compare with.
std::uint8_t previousKeyboardState[256] = {};

bool heldIn(const std::uint8_t (&state)[256], std::uint32_t keyCode) {
    return keyCode < sizeof state && (state[keyCode] & 0x80u) != 0;
}

// Ends the base init: the platform's reason first, as one line naming what was asked for
// when that helps ("display mode 800x600x24: only 8, 16 and 32 bits per pixel"), then
// the fixed message.
[[noreturn]] void failInit(const char* message, const std::string& subject = "") {
    const std::string reason = platform::lastErrorDetail();
    platform::clearErrorDetail();
    if (!reason.empty()) reportReason(subject.empty() ? reason : subject + ": " + reason);
    throw Exception(message);
}

}  // namespace

void OrvexGame::init() {
    std::ostream& banner = platform::informational(std::cout);
    banner << "Orvex 2D game engine" << std::endl;
    banner << "Full-screen page-flipped display, fixed-step frames, sprites and worlds"
           << std::endl;
    if (baseInitDone()) {
        reportReason(
            "OrvexGame::init(): called a second time (the base init runs once, from "
            "the game's own init)");
        throw Exception("Unable to create the primary surface");
    }

    platform::Caps emulationCapabilities;
    driverCapabilities = platform::Caps();
    driverCapabilities.sizeBytes = platform::kCapsRecordSize;
    emulationCapabilities.sizeBytes = platform::kCapsRecordSize;
    platform::clearErrorDetail();
    if (directDraw == nullptr ||
        directDraw->getCaps(&driverCapabilities, &emulationCapabilities) != platform::kOk) {
        failInit("Unable to retrieve driver capabilities.");
    }

    takeStartupPause();

    if (directDraw->setCooperativeLevel(
            mainWindow, platform::kCoopFullscreen | platform::kCoopExclusive) != platform::kOk) {
        failInit("Error setting exclusive mode.");
    }
    const std::string mode = "display mode " + std::to_string(screenWidth) + "x" +
                             std::to_string(screenHeight) + "x" +
                             std::to_string(screenBitsPerPixel);
    if (directDraw->setDisplayMode(screenWidth, screenHeight, screenBitsPerPixel, 0, 0) !=
        platform::kOk) {
        failInit("Error setting screen mode. Maybe it isn't supported on this system?", mode);
    }

    platform::SurfaceDesc primaryDesc;
    primaryDesc.flags = platform::kSdCaps | platform::kSdBackBufferCount;
    primaryDesc.caps = platform::kCapsPrimarySurface | platform::kCapsFlip | platform::kCapsComplex;
    primaryDesc.backBufferCount = 1;
    if (directDraw->createSurface(primaryDesc, &primarySurface) != platform::kOk) {
        primarySurface = nullptr;
        failInit("Unable to create the primary surface");
    }
    if (primarySurface->getAttachedSurface(platform::kCapsBackBuffer, &backBuffer) !=
        platform::kOk) {
        backBuffer = nullptr;
        failInit("Unable to create a pointer to the back buffer");
    }

    if (directInput == nullptr ||
        directInput->createKeyboardDevice(&keyboardDevice) != platform::kOk) {
        keyboardDevice = nullptr;
        failInit("Unable to create DirectInput device for keyboard");
    }
    keyboardDevice->setDataFormatKeyboard();  // results ignored: a failure shows at the
    keyboardDevice->acquire();                // first snapshot
    // A game's first frame compares with no keys held, whatever ran before it.
    std::fill(std::begin(previousKeyboardState), std::end(previousKeyboardState), 0);
    std::fill(std::begin(keyboardState), std::end(keyboardState), 0);
    forgetMouseSnapshots();
}

namespace {

// A surface that is missing cannot tell its state: that is "not okay" too.
platform::Result lostState(const platform::Surface* surface) {
    return surface != nullptr ? surface->isLost() : platform::kErrInvalidObject;
}

// Keeps the registry's walk cursor for the time of one sprite's frame.
class SpriteWalkCursor {
public:
    explicit SpriteWalkCursor(TBagNode<Sprite>* node) { spriteRegistry.watch(node); }
    ~SpriteWalkCursor() { spriteRegistry.unwatch(); }
    SpriteWalkCursor(const SpriteWalkCursor&) = delete;
    SpriteWalkCursor& operator=(const SpriteWalkCursor&) = delete;
};

}  // namespace

void beginFrame() {
    if (activeWorld != nullptr) {
        activeWorld->frame();
    } else {
        // Without a world nothing paints the whole back buffer, so each frame starts from
        // black (at 8 bits the palette entry nearest black); otherwise what a game draws
        // would pile up on the previous frames' pictures.
        clearScreen(platform::rgb(0, 0, 0));
    }

    if (lostState(primarySurface) != platform::kOk) {
        std::cerr << "Warning: IsLost status not okay." << std::endl;
    }
    if (lostState(backBuffer) != platform::kOk) {
        std::cerr << "Warning: IsLost status not okay." << std::endl;
    }
    if (lostState(primarySurface) == platform::kErrSurfaceLost) {
        std::cerr << "Warning: Primary surface lost." << std::endl;
    }
    if (lostState(backBuffer) == platform::kErrSurfaceLost) {
        std::cerr << "Warning: Back buffer surface lost." << std::endl;
    }
}

void endFrame() {
    // Registry order is drawing order. A sprite's frame() may delete any sprite, itself
    // included: the registry moves the watched node on when that node goes, so the walk
    // never steps through a freed node. Sprites added at the front during the walk lie
    // behind it and wait for the next frame; those added at the back are reached.
    TBagNode<Sprite>* const root = spriteRegistry.getRoot();
    TBagNode<Sprite>* node = spriteRegistry.first();
    while (node != root) {
        Sprite* sprite = node->item;
        TBagNode<Sprite>* following;
        {
            SpriteWalkCursor cursor(node);
            if (sprite != nullptr && sprite->active) sprite->frame();
            following =
                spriteRegistry.watchedWasRemoved() ? spriteRegistry.watchedNode() : node->next;
        }
        node = following;
    }

    if (primarySurface == nullptr ||
        primarySurface->flip(nullptr, platform::kFlipWait) != platform::kOk) {
        throw Exception("Unable to flip primary and back buffers");
    }
}

void takeKeyboardSnapshot() {
    std::copy(std::begin(keyboardState), std::end(keyboardState), previousKeyboardState);
    if (keyboardDevice == nullptr) reportNeedsBaseInit("reading the keyboard before frame()");
    if (keyboardDevice == nullptr ||
        keyboardDevice->getDeviceState(sizeof keyboardState, keyboardState) != platform::kOk) {
        throw Exception("DirectInput Failure: Unable to get state of keyboard device");
    }
}

bool keyDown(std::uint32_t keyCode) { return heldIn(keyboardState, keyCode); }

bool keyPressed(std::uint32_t keyCode) {
    return heldIn(keyboardState, keyCode) && !heldIn(previousKeyboardState, keyCode);
}

bool keyReleased(std::uint32_t keyCode) {
    return !heldIn(keyboardState, keyCode) && heldIn(previousKeyboardState, keyCode);
}

platform::Display* getDirectDraw() { return directDraw; }
platform::Surface* getBackBuffer() { return backBuffer; }
std::int32_t getScreenWidth() { return screenWidth; }
std::int32_t getScreenHeight() { return screenHeight; }

}  // namespace orvex
