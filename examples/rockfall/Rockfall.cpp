// Rockfall, a small complete game: rows of rocks fall towards your ship, each with one
// gap. Steer into the gap (Left and Right move one lane a press) to let the row pass.
// Eight rows passed make a level; each level the rocks fall faster, come closer together
// and their gaps lie farther apart. A touch of rock costs one of three lives; with the last
// the game is over, and Space plays again. The best score is kept between runs. Its art,
// tune and sounds are its own (made by rockfall_assets). M turns the music off and on;
// Escape ends.
#include <array>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <vector>

#include "HighScore.h"
#include "orvex.h"

using namespace orvex;

namespace {

constexpr int kScreenWidth = 800, kScreenHeight = 600;
constexpr int kLanes = 8, kLaneWidth = 100, kShipWidth = 64, kShipHeight = 48, kRockSize = 48;
constexpr float kShipY = 520;
constexpr int kRowsPerLevel = 8, kLives = 3;
constexpr int kRestFrames = 60;   // before a level's first row, and after a hit
constexpr int kFlashFrames = 15;  // the screen glows red after a hit

// What makes a level harder: the rocks' speed in pixels a frame, the frames between rows,
// and how many lanes a gap may lie from the one before.
float fallSpeed(int level) { return float(level < 7 ? 3 + level : 10); }
int rowEvery(int level) { return level < 6 ? 72 - 8 * level : 30; }
int gapShift(int level) { return level < 6 ? 1 + level : 7; }

float laneX(int lane, int width) { return float(lane * kLaneWidth + (kLaneWidth - width) / 2); }
// A sound from the ship's lane comes from its side of the screen.
int lanePan(int lane) { return (2 * lane - (kLanes - 1)) * 12; }

// Stars drift down slowly and come back round at the top.
class Star : public Sprite {
public:
    Star(Image* image, float startX, float startY, float speed)
        : Sprite(image, startX, startY, 0), fall(speed) {}
    void update(OrvexGame* game) override {
        setY(getY() + fall > kScreenHeight ? 0 : getY() + fall);
        Sprite::update(game);
    }

private:
    float fall;
};

// A line of text on the screen, over everything else: what it says, where, in which
// colour. The TextImage shows the buffer, which lives as long as the line.
struct Line {
    TextImage* image = nullptr;
    Sprite* sprite = nullptr;
    char text[64] = "";

    void make(Picture* canvas, int row) {
        image = new TextImage(canvas, 0, 50 * row, text);
        sprite = new Sprite(image, 0, 0, 1);  // order 1: drawn after the rocks and stars
        sprite->visible = false;
    }
    // Centred across the screen when x is negative.
    void show(const char* what, int x, int y, platform::ColorRef colour) {
        std::snprintf(text, sizeof text, "%s", what);
        image->textColour = colour;
        image->setText(text);
        sprite->setPosition(float(x >= 0 ? x : (kScreenWidth - image->getWidth()) / 2), float(y));
        sprite->visible = true;
    }
    void hide() { sprite->visible = false; }
};

constexpr platform::ColorRef kWhite = platform::rgb(255, 255, 255);
constexpr platform::ColorRef kYellow = platform::rgb(255, 230, 80);
constexpr platform::ColorRef kRed = platform::rgb(255, 60, 40);
constexpr platform::ColorRef kGreen = platform::rgb(90, 255, 120);
constexpr platform::ColorRef kGrey = platform::rgb(170, 170, 190);

}  // namespace

class Rockfall : public OrvexGame {
public:
    void init() override {
        music = new ModPlayer();
        music->load("Rockfall.mod");

        setScreenMode(kScreenWidth, kScreenHeight, 16);
        OrvexGame::init();

        Picture* sheet = new Picture("Rockfall.bmp");
        sheet->setTransparentColour(0, 0, 0);
        shipImage = new Image(sheet, 0, 0, kShipWidth, kShipHeight);
        shipImage->buildCollisionMask();
        ship = new Sprite(shipImage, laneX(lane, kShipWidth), kShipY, 0);
        ship->visible = false;  // until a game starts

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

        // The engine deletes the sounds, like the pictures, at the end.
        step = new Sound("Step.wav");
        pass = new Sound("Pass.wav");
        hit = new Sound("Hit.wav");
        levelUp = new Sound("Level.wav");
        over = new Sound("Over.wav");

        Picture* canvas = new Picture(700, 50 * int(lines.size()));
        canvas->setTransparentColour(0, 0, 0);
        for (std::size_t row = 0; row < lines.size(); ++row) lines[row].make(canvas, int(row));

        highScore.load("Rockfall");
        std::cerr << "High score " << highScore.best() << std::endl;
        showTitle();
        music->play();
    }

    void frame() override {
        ++frames;
        if (keyPressed(keys::M)) setMusicVolume(musicVolume() > 0 ? 0 : 100);
        switch (screen) {
            case Screen::Title:
            case Screen::GameOver:
                if (keyPressed(keys::Space) || keyPressed(keys::Return)) startGame();
                break;
            case Screen::Playing:
                play();
                break;
        }
        // Last: requestExit deletes the player, which nothing in this frame may use after.
        if (keyPressed(keys::Escape)) requestExit();
    }

    void requestExit() override {
        delete music;
        music = nullptr;
        OrvexGame::requestExit();
    }

private:
    enum class Screen { Title, Playing, GameOver };
    // The lines of text, each a row of the canvas they are painted on.
    enum LineName { kHeading, kSubheading, kHelp, kPrompt, kBest, kScore, kLevel, kBanner, kLines };

    struct Row {
        std::vector<Sprite*> rocks;  // the engine deletes any still alive at the end
        bool passed = false;
    };

    Line& line(LineName name) { return lines[name]; }

    void showTitle() {
        screen = Screen::Title;
        line(kHeading).show("ROCKFALL", -1, 150, kYellow);
        line(kSubheading).show("Steer through the gaps in the falling rocks", -1, 220, kWhite);
        line(kHelp).show("Left and Right move one lane a press", -1, 270, kGrey);
        line(kPrompt).show("Space to play, M for music, Escape to quit", -1, 360, kGreen);
        showBest(420);
    }

    void showBest(int y) {
        char text[64];
        std::snprintf(text, sizeof text, "High score %d", highScore.best());
        line(kBest).show(text, -1, y, kGrey);
    }

    void startGame() {
        // The frame of the key press seeds the gaps: each game differs, and a replay of
        // the same keys is the same game.
        noise = 0x9E3779B9u ^ (frames * 2654435761u);
        score = 0;
        lives = kLives;
        lane = kLanes / 2 - 1;
        lastGap = lane;
        level = 0;
        ++games;
        for (Line& l : lines) l.hide();
        screen = Screen::Playing;
        ship->visible = true;
        std::cerr << "Game " << games << " started at frame " << frames << std::endl;
        nextLevel();
        showScore();
    }

    void nextLevel() {
        ++level;
        rowsStarted = rowsPassed = nextRowIn = 0;
        rest = kRestFrames;
        char text[32];
        std::snprintf(text, sizeof text, "Level %d", level);
        line(kLevel).show(text, -1, 20, kGrey);
        line(kBanner).show(text, -1, 270, kYellow);
        if (level > 1) levelUp->play(80);
        std::cerr << "Level " << level << " at frame " << frames << std::endl;
    }

    void play() {
        if (flash > 0) {
            clearScreen(platform::rgb(std::uint8_t(8 * flash), 0, 0));
            --flash;
        }
        steer();
        if (rest > 0) {
            if (--rest == 0) line(kBanner).hide();
        } else if (rowsStarted < kRowsPerLevel) {
            if (nextRowIn == 0) {
                startRow();
                nextRowIn = rowEvery(level);
            }
            --nextRowIn;
        }
        if (fall()) drawHud();
    }

    void steer() {
        const int was = lane;
        if (keyPressed(keys::Left) && lane > 0) --lane;
        if (keyPressed(keys::Right) && lane < kLanes - 1) ++lane;
        if (lane != was) step->play(60, lanePan(lane));
        ship->setX(laneX(lane, kShipWidth));
    }

    // Draws the next random number: a 32-bit xorshift, the same on every machine.
    std::uint32_t nextRandom() {
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        return noise;
    }

    void startRow() {
        // The gap lies at most gapShift lanes from the last one, turned back at the edges.
        const int shift = gapShift(level);
        int gap = lastGap + int(nextRandom() % std::uint32_t(2 * shift + 1)) - shift;
        if (gap < 0) gap = -gap;
        if (gap > kLanes - 1) gap = 2 * (kLanes - 1) - gap;
        lastGap = gap;
        ++rowsStarted;
        Row row;
        for (int l = 0; l < kLanes; ++l)
            if (l != gap)
                row.rocks.push_back(new Sprite(rockSpin, laneX(l, kRockSize), -kRockSize, 0));
        rows.push_back(row);
        std::cerr << "Level " << level << " row " << rowsStarted << ": gap in lane " << gap
                  << " at frame " << frames << std::endl;
    }

    // Moves the rocks on; false when one hit the ship (the rows are gone then).
    bool fall() {
        const float speed = fallSpeed(level);
        for (Row& row : rows) {
            for (Sprite* rock : row.rocks) {
                rock->setY(rock->getY() + speed);
                if (rock->collidesWith(ship)) {
                    lifeLost();
                    return false;
                }
            }
            if (!row.passed && row.rocks.front()->getY() > kShipY + kShipHeight) {
                row.passed = true;
                score += 10 * level;
                showScore();
                pass->play(50);
                if (++rowsPassed == kRowsPerLevel) nextLevel();
            }
        }
        // Rows below the screen are done with.
        while (!rows.empty() && rows.front().rocks.front()->getY() > kScreenHeight) {
            for (Sprite* rock : rows.front().rocks) delete rock;
            rows.erase(rows.begin());
        }
        return true;
    }

    void clearRows() {
        for (Row& row : rows)
            for (Sprite* rock : row.rocks) delete rock;
        rows.clear();
    }

    void lifeLost() {
        --lives;
        hit->play(100, lanePan(lane));
        flash = kFlashFrames;
        clearRows();
        // The rows the ship did not pass come again.
        rowsStarted = rowsPassed;
        nextRowIn = 0;
        std::cerr << "Hit at frame " << frames << ", lives left: " << lives << std::endl;
        if (lives == 0) {
            gameOver();
            return;
        }
        rest = kRestFrames;
        line(kBanner).show("Get ready", -1, 270, kYellow);
        drawHud();
    }

    void gameOver() {
        screen = Screen::GameOver;
        ship->visible = false;
        over->play(90);
        const bool best = highScore.offer(score);
        std::cerr << "Game over at frame " << frames << " with " << score << " points"
                  << (best ? ", a new high score" : "") << std::endl;
        line(kScore).hide();
        line(kLevel).hide();
        line(kBanner).hide();
        line(kHeading).show("Game over", -1, 150, kRed);
        char text[64];
        std::snprintf(text, sizeof text, "%d points on level %d", score, level);
        line(kSubheading).show(text, -1, 220, kWhite);
        if (best)
            line(kHelp).show("A new high score!", -1, 270, kYellow);
        else
            line(kHelp).hide();
        line(kPrompt).show("Space to play again, Escape to quit", -1, 360, kGreen);
        showBest(420);
    }

    void showScore() {
        char text[32];
        std::snprintf(text, sizeof text, "Score %d", score);
        line(kScore).show(text, 20, 20, kWhite);
    }

    // The lives left as ships at the top right, and the level's progress along the foot.
    void drawHud() {
        for (int i = 0; i < lives; ++i)
            drawImage(shipImage, kScreenWidth - 20 - (kShipWidth + 8) * (i + 1), 12, 0, true,
                      false);
        const platform::Rect bar{20, 584, kScreenWidth - 20, 592};
        drawRect(nullptr, bar, kGrey);
        const int filled = (bar.right - bar.left - 2) * rowsPassed / kRowsPerLevel;
        fillRect(nullptr,
                 platform::Rect{bar.left + 1, bar.top + 1, bar.left + 1 + filled, bar.bottom - 1},
                 kGreen);
    }

    ModPlayer* music = nullptr;
    Sound* step = nullptr;
    Sound* pass = nullptr;
    Sound* hit = nullptr;
    Sound* levelUp = nullptr;
    Sound* over = nullptr;
    Image* shipImage = nullptr;
    Sprite* ship = nullptr;
    Animation* rockSpin = nullptr;
    std::array<Line, kLines> lines;
    std::vector<Row> rows;
    HighScore highScore;
    Screen screen = Screen::Title;
    std::uint32_t frames = 0, noise = 0;  // noise: the gaps' generator
    int games = 0, score = 0, lives = 0, level = 0, lane = 3, lastGap = 3;
    int rowsStarted = 0, rowsPassed = 0, nextRowIn = 0, rest = 0, flash = 0;
};

static Rockfall game;
