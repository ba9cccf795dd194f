// Background music: a ModPlayer loads a MOD file and plays it on a loop while the game
// runs; the screen shows what plays and for how long. Space stops and restarts it;
// Escape ends. The player drives the plug-in that orvex_add_game placed beside the game.
#include <cstdio>
#include <iostream>

#include "orvex.h"

using namespace orvex;

class MusicGame : public OrvexGame {
public:
    void init() override {
        // The player belongs to the game: made here, deleted in requestExit. Throws if the
        // plug-in or the file cannot be loaded, which ends the program with one line.
        music = new ModPlayer();
        music->load("PX.mod");

        setScreenMode(800, 600, 16);
        OrvexGame::init();

        Picture* canvas = new Picture(500, 100);
        canvas->setTransparentColour(0, 0, 0);
        title = new TextImage(canvas, 0, 0, "Playing PX.mod");
        clock = new TextImage(canvas, 0, 50, clockText);
        clock->textColour = 0x00FFC040;  // light blue

        music->play();
        std::cerr << "Music started" << std::endl;
    }

    void frame() override {
        // Space toggles on its first frame only, not on every frame it is held.
        const bool space = keyDown(keys::Space);
        if (space && !spaceWasDown) {
            playing = !playing;
            if (playing)
                music->play();
            else
                music->stop();
            std::cerr << (playing ? "Music restarted" : "Music stopped") << std::endl;
            title->setText(playing ? "Playing PX.mod" : "Stopped");
        }
        spaceWasDown = space;

        if (playing) playedMs += framePeriod;
        std::snprintf(clockText, sizeof clockText, "%u:%02u.%u", playedMs / 60000,
                      playedMs / 1000 % 60, playedMs / 100 % 10);
        clock->setText(clockText);
        drawImage(title, 250, 250, 0, true, false);
        drawImage(clock, 250, 300, 0, true, false);
        // Last: requestExit deletes the player, which nothing in this frame may use after.
        if (keyDown(keys::Escape)) requestExit();
    }

    void requestExit() override {
        delete music;  // stops the tune and unloads the plug-in
        music = nullptr;
        OrvexGame::requestExit();
    }

private:
    ModPlayer* music = nullptr;
    TextImage* title = nullptr;
    TextImage* clock = nullptr;
    char clockText[32] = "0:00.0";
    unsigned playedMs = 0;
    bool playing = true;
    bool spaceWasDown = false;
};

static MusicGame game;
