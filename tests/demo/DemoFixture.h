// A fresh AsteroidAnim, set up from the generated assets on the headless driver, and a
// way to run frames without the clock.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <initializer_list>
#include <memory>

#include "demo/AsteroidAnim.h"
#include "demo/Random.h"
#include "platform/testing/TestHooks.h"
#include "support/HeadlessGame.h"

namespace asteroids::testing {

class DemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        orvex::testing::useHeadlessDriver();
        ASSERT_EQ(chdir(ORVEX_DEMO_DIR), 0);
        orvex::platform::setLibraryDirectoryForTesting(ORVEX_DEMO_DIR);
        resetRandom();
        PlayerShip::weaponSwitchLatch = false;
        quiet.reset(new orvex::testing::CapturedOutput);
        game.reset(new AsteroidAnim);
        game->init();
    }

    void TearDown() override {
        game->requestExit();
        orvex::destroyRemainingObjects();
        orvex::activeWorld = nullptr;
        game.reset();
        quiet.reset();
        orvex::platform::setLibraryDirectoryForTesting(nullptr);
    }

    // One frame as the main loop runs it, with these keys held.
    void runFrame(std::initializer_list<std::uint8_t> held = {}) {
        std::memset(orvex::keyboardState, 0, sizeof orvex::keyboardState);
        for (std::uint8_t key : held) orvex::keyboardState[key] = 0x80;
        orvex::beginFrame();
        game->frame();
        orvex::endFrame();
    }

    // Live sprites of one class.
    template <class S>
    static int countSprites() {
        int n = 0;
        auto& registry = orvex::spriteRegistry;
        for (auto* node = registry.first(); node != registry.getRoot(); node = node->next)
            if (dynamic_cast<S*>(node->item) != nullptr) ++n;
        return n;
    }

    // Moves every asteroid far away, so that nothing touches them unless a test wants it.
    void clearTheSky() {
        auto& floaters = game->floaters;
        for (auto* node = floaters.first(); node != floaters.getRoot(); node = node->next)
            node->item->setPosition(4000, 3500);
    }

    std::unique_ptr<orvex::testing::CapturedOutput> quiet;
    std::unique_ptr<AsteroidAnim> game;
};

}  // namespace asteroids::testing
