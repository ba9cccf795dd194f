// Each test on a fresh demo session (support/DemoSession.h).
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "demo/AsteroidAnim.h"
#include "support/DemoSession.h"

namespace asteroids::testing {

class DemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        session.reset(new orvex::testing::DemoSession);
        game = &session->game();
    }

    void TearDown() override {
        game = nullptr;
        session.reset();
    }

    // One frame as the main loop runs it, with these keys held.
    void runFrame(std::initializer_list<std::uint8_t> held = {}) { session->runFrame(held); }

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

    std::unique_ptr<orvex::testing::DemoSession> session;
    AsteroidAnim* game = nullptr;
};

}  // namespace asteroids::testing
