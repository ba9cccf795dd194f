// A game that defines one of its engine objects outside any function, beside its game
// object, as a beginner might: MADE_BEFORE_MAIN names the object (picture, empty_picture,
// image, sprite, animation, directional_image, sound) and MADE_WHERE whether its definition
// comes before the game object's or after it. With neither set, the game alone runs.
#include <cstdlib>
#include <string>

#include "orvex.h"

namespace {

std::string setting(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The object, when this definition is the one MADE_WHERE names.
bool make(const char* where) {
    if (setting("MADE_WHERE") != where) return false;
    const std::string what = setting("MADE_BEFORE_MAIN");
    if (what == "picture") new orvex::Picture("Ship.bmp");
    if (what == "empty_picture") new orvex::Picture(32, 16);
    if (what == "image") new orvex::Image(nullptr, 0, 0, 8, 8);
    if (what == "sprite") new orvex::Sprite(static_cast<orvex::IOptical*>(nullptr), 0, 0, 0);
    if (what == "animation") new orvex::Animation();
    if (what == "directional_image") new orvex::DirectionalImage();
    if (what == "sound") new orvex::Sound("Laser.wav");
    return true;
}

class OneFrame : public orvex::OrvexGame {
    void init() override {
        setStartupPause(0);
        OrvexGame::init();
    }
    void frame() override { requestExit(); }
};

}  // namespace

[[maybe_unused]] static const bool madeBeforeTheGame = make("before");
static OneFrame game;
[[maybe_unused]] static const bool madeAfterTheGame = make("after");
