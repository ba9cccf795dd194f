// Key edges: a line of text steps one place right or left each time an arrow key goes
// down (holding the key moves it once), and counts each Space let go. Escape ends it.
#include <cstdio>

#include "orvex.h"

using namespace orvex;

class Stepper : public OrvexGame {
public:
    void init() override {
        setScreenMode(640, 480, 16);
        OrvexGame::init();

        Picture* canvas = new Picture(400, 40);
        canvas->setTransparentColour(0, 0, 0);
        label = new TextImage(canvas, 0, 0, text);
        label->textColour = 0x0000FF00;  // 0x00BBGGRR: green
        label->repaint();
        marker = new Sprite(label, 0, 220, 0);
    }

    void frame() override {
        if (keyPressed(keys::Escape)) requestExit();
        if (keyPressed(keys::Right)) ++place;
        if (keyPressed(keys::Left)) --place;
        if (keyReleased(keys::Space)) ++releases;
        marker->setX(float(40 * place));
        std::snprintf(text, sizeof text, "place %d, Space let go %d times", place, releases);
        label->setText(text);
    }

private:
    int place = 0;
    int releases = 0;
    char text[64] = "place 0";
    Sprite* marker = nullptr;
    TextImage* label = nullptr;
};

static Stepper game;
