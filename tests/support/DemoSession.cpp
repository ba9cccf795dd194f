/*
 * Puts the process into the state the demo starts from and takes it out again. The driver, working
 * folder and random numbers are set before the game is built, and its output is captured from then
 * on. A frame loads the held keys, then runs the game's own step between beginFrame and endFrame.
 */
#include "support/DemoSession.h"

#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "core/Display.h"
#include "core/Registries.h"
#include "demo/PlayerShip.h"
#include "demo/Random.h"
#include "platform/testing/TestHooks.h"
#include "world/AbstractWorld.h"

namespace orvex::testing {

DemoSession::DemoSession(bool runInit) {
    useHeadlessDriver();
    if (chdir(ORVEX_DEMO_DIR) != 0)
        throw std::runtime_error(std::string("cannot work in the demo's folder ") + ORVEX_DEMO_DIR);
    platform::setLibraryDirectoryForTesting(ORVEX_DEMO_DIR);
    asteroids::resetRandom();
    asteroids::PlayerShip::weaponSwitchLatch = false;
    output_.reset(new CapturedOutput);
    game_.reset(new asteroids::AsteroidAnim);
    if (runInit) init();
}

DemoSession::~DemoSession() {
    game_->requestExit();
    destroyRemainingObjects();
    activeWorld = nullptr;
    // The game goes while the capture still stands, so text its teardown prints stays off the
    // console.
    game_.reset();
    output_.reset();
    platform::setLibraryDirectoryForTesting(nullptr);
}

void DemoSession::init() { game_->init(); }

void DemoSession::runFrame(std::initializer_list<std::uint8_t> held) {
    runFrame(std::vector<std::uint8_t>(held));
}

void DemoSession::holdKeys(const std::vector<std::uint8_t>& held) {
    // Lets go of the keys held in the frame before.
    std::memset(keyboardState, 0, sizeof keyboardState);
    for (std::uint8_t key : held) keyboardState[key] = 0x80;
}

void DemoSession::runFrame(const std::vector<std::uint8_t>& held) {
    holdKeys(held);
    beginFrame();
    game_->frame();
    endFrame();
}

}  // namespace orvex::testing
