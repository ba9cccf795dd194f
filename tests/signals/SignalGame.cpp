// A game that plays the demo's tune until it is told to end. With SIGNAL_GAME_SLOW_EXIT
// set, its exit never finishes by itself: only a second signal ends the process then.
#include <unistd.h>

#include <cstdlib>
#include <iostream>

#include "orvex.h"

using namespace orvex;

class SignalGame : public OrvexGame {
    ModPlayer* music = nullptr;

    void init() override {
        music = new ModPlayer;
        music->load("PX.mod");
        OrvexGame::init();
        music->play();
        std::cerr << "Playing" << std::endl;
    }

    void frame() override {}

    void requestExit() override {
        std::cerr << "Exit requested" << std::endl;
        if (std::getenv("SIGNAL_GAME_SLOW_EXIT"))
            for (;;) pause();
        delete music;
        music = nullptr;
        OrvexGame::requestExit();
    }
};

static SignalGame game;
