// A game of a dozen lines: it plays the demo's tune, PX.mod, found beside it, and ends on
// Escape.
#include <iostream>

#include "orvex.h"

class Hello : public orvex::OrvexGame {
    orvex::ModPlayer* music = nullptr;

    void init() override {
        music = new orvex::ModPlayer();  // the plug-in, found beside the program
        music->load("PX.mod");
        OrvexGame::init();
        music->play();
        std::cerr << "Hello: music playing" << std::endl;
    }
    void frame() override {
        if (orvex::keyDown(orvex::keys::Escape)) requestExit();
    }
    void requestExit() override {
        delete music;
        music = nullptr;
        OrvexGame::requestExit();
    }
};

static Hello game;
