// Shared fixture: the headless driver in a fresh state, and a temporary folder for files.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "platform/testing/Faults.h"
#include "platform/testing/HeadlessControls.h"
#include "support/Pixels.h"
#include "support/TempFolder.h"

namespace orvex::platform::testing {

using orvex::testing::setRawPixel;
using orvex::testing::TempFolder;

// Puts the driver in the same state before each test and again after it, so faults or driver state
// set by one test do not reach the next.
class HeadlessPlatform : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("ORVEX_DRIVER", "headless", 1);
        // Cleared so that settings in the shell running the tests cannot affect the results.
        unsetenv("ORVEX_INPUT");
        unsetenv("ORVEX_CAPTURE_FRAMES");
        unsetenv("ORVEX_CAPTURE");
        resetFaults();
        headless::reset();
    }
    void TearDown() override {
        resetFaults();
        headless::reset();
    }
};

// A display object with a window, cooperative level and mode set: what the base init does.
struct OpenDisplay {
    Display* display = nullptr;
    Window* window = nullptr;
    Surface* primary = nullptr;
    Surface* back = nullptr;

    // Each step needs the one before it, so the first failure returns and leaves the remaining
    // pointers null. The constructor does not throw; callers must check ready() before using the
    // surfaces.
    OpenDisplay(int width, int height, int bits) {
        window = createWindow("STATIC", "ORVEX Startup", kWsPopup | kWsVisible, kCwUseDefault,
                              kCwUseDefault, kCwUseDefault, kCwUseDefault);
        if (createDisplay(&display) != kOk) return;
        if (display->setCooperativeLevel(window, kCoopFullscreen | kCoopExclusive) != kOk) return;
        if (display->setDisplayMode(width, height, bits, 0, 0) != kOk) return;
        SurfaceDesc desc;
        desc.flags = kSdCaps | kSdBackBufferCount;
        desc.caps = kCapsPrimarySurface | kCapsFlip | kCapsComplex;
        desc.backBufferCount = 1;
        if (display->createSurface(desc, &primary) != kOk) return;
        primary->getAttachedSurface(kCapsBackBuffer, &back);
    }
    // Releases in the reverse order of creation, skipping whatever a failed setup never obtained.
    ~OpenDisplay() {
        if (back) back->release();
        if (primary) primary->release();
        if (display) display->release();
        destroyWindow(window);
    }
    // The back buffer is fetched last, so a non-null pointer means the checked steps before it
    // succeeded too.
    bool ready() const { return back != nullptr; }
};

}  // namespace orvex::platform::testing
