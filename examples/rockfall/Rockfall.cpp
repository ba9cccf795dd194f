// Rockfall, a small complete game: rows of rocks fall towards your ship, each with one
// gap. Steer into the gap (Left and Right move one lane a press) to let the row pass:
// each row passed scores a point, twelve win the game, a touch of rock ends it. Its art
// and tune are its own (drawn and composed by rockfall_assets). Escape ends.
#include <cstdio>
#include <iostream>
#include <vector>

#include "orvex.h"

using namespace orvex;

namespace {

constexpr int kLanes = 8, kLaneWidth = 100;
constexpr float kShipY = 520, kFallSpeed = 5;
constexpr int kRowEvery = 60;  // frames between rows
// The level: the free lane of each row, top to bottom of the run.
constexpr int kGaps[] = {3, 5, 2, 6, 1, 4, 7, 0, 3, 5, 2, 4};
constexpr int kRowsToWin = sizeof kGaps / sizeof kGaps[0];

// Stars drift down slowly and come back round at the top.
class Star : public Sprite {
public:
    Star(Image* image, float startX, float startY, float speed)
        : Sprite(image, startX, startY, 0), fall(speed) {}
    void update(OrvexGame* game) override {
        setY(getY() + fall > 600 ? 0 : getY() + fall);
        Sprite::update(game);
    }

private:
    float fall;
};

}  // namespace

class Rockfall : public OrvexGame {
public:
    void init() override {
        music = new ModPlayer();
        music->load("Rockfall.mod");

        setScreenMode(800, 600, 16);
        OrvexGame::init();

        Picture* sheet = new Picture("Rockfall.bmp");
        sheet->setTransparentColour(0, 0, 0);
        Image* shipImage = new Image(sheet, 0, 0, 64, 48);
        shipImage->buildCollisionMask();
        ship = new Sprite(shipImage, laneX(lane, 64), kShipY, 0);

        // Four turns of the rock: the list plays front first, so the last goes in first.
        rockSpin = new Animation();
        for (int i = 3; i >= 0; --i) {
            Image* frame = new Image(sheet, 64 + 48 * i, 0, 112 + 48 * i, 48);
            frame->buildCollisionMask();
            rockSpin->add(frame);
        }
        rockSpin->frameDelay = 4;

        Image* starImage = new Image(sheet, 256, 0, 260, 4);
        for (int k = 0; k < 40; ++k)
            new Star(starImage, float((k * 211) % 800), float((k * 97) % 600), 0.5f + k % 3);

        Picture* canvas = new Picture(600, 120);
        canvas->setTransparentColour(0, 0, 0);
        scoreText = new TextImage(canvas, 0, 0, scoreLine);
        banner = new TextImage(canvas, 0, 60, "");
        showScore();

        music->play();
    }

    void frame() override {
        ++frames;
        if (keyDown(keys::Escape)) requestExit();
        if (state == Playing) play();
        drawImage(scoreText, 20, 20, 0, true, false);
        if (state != Playing) drawImage(banner, 300, 270, 0, true, false);
    }

    void requestExit() override {
        delete music;
        music = nullptr;
        OrvexGame::requestExit();
    }

private:
    enum State { Playing, Won, Lost };

    static float laneX(int lane, int width) {
        return float(lane * kLaneWidth + (kLaneWidth - width) / 2);
    }

    void play() {
        // One lane a press: a held key does not slide the ship on.
        const bool left = keyDown(keys::Left), right = keyDown(keys::Right);
        if (left && !leftWasDown && lane > 0) --lane;
        if (right && !rightWasDown && lane < kLanes - 1) ++lane;
        leftWasDown = left;
        rightWasDown = right;
        ship->setX(laneX(lane, 64));

        if (frames % kRowEvery == 0 && rowsStarted < kRowsToWin) startRow(kGaps[rowsStarted++]);

        for (Row& row : rows) {
            for (Sprite* rock : row.rocks) {
                rock->setY(rock->getY() + kFallSpeed);
                if (rock->collidesWith(ship)) {
                    end(Lost);
                    return;
                }
            }
            if (!row.passed && row.rocks.front()->getY() > kShipY + 48) {
                row.passed = true;
                ++score;
                showScore();
                std::cerr << "Row " << score << " passed" << std::endl;
            }
        }
        // Rows below the screen are done with.
        while (!rows.empty() && rows.front().rocks.front()->getY() > 600) {
            for (Sprite* rock : rows.front().rocks) delete rock;
            rows.erase(rows.begin());
        }
        if (score == kRowsToWin) end(Won);
    }

    void startRow(int gap) {
        Row row;
        for (int l = 0; l < kLanes; ++l)
            if (l != gap) row.rocks.push_back(new Sprite(rockSpin, laneX(l, 48), -48, 0));
        rows.push_back(row);
    }

    void end(State how) {
        state = how;
        banner->textColour = how == Won ? 0x0000FF00 : 0x000000FF;  // green, red (0x00BBGGRR)
        banner->setText(how == Won ? "You made it!" : "Game over");
        std::cerr << (how == Won ? "Won" : "Hit by a rock") << " with " << score << " of "
                  << kRowsToWin << " points at frame " << frames << std::endl;
    }

    void showScore() {
        std::snprintf(scoreLine, sizeof scoreLine, "Score %d of %d", score, kRowsToWin);
        scoreText->setText(scoreLine);
    }

    struct Row {
        std::vector<Sprite*> rocks;  // the engine deletes any still alive at the end
        bool passed = false;
    };

    ModPlayer* music = nullptr;
    Sprite* ship = nullptr;
    Animation* rockSpin = nullptr;
    TextImage* scoreText = nullptr;
    TextImage* banner = nullptr;
    std::vector<Row> rows;
    char scoreLine[32] = "";
    State state = Playing;
    int lane = 3, rowsStarted = 0, score = 0, frames = 0;
    bool leftWasDown = false, rightWasDown = false;
};

static Rockfall game;
