// The mouse snapshot of each frame over scripted runs of the main loop on the headless
// driver: the pointer in screen pixels and in world units, buttons with their edges, and
// the wheel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreFixtures.h"
#include "core/Display.h"
#include "core/Game.h"
#include "core/Mouse.h"
#include "platform/testing/HeadlessControls.h"

namespace orvex {
namespace {

using coretest::runCaptured;
using testing::HeadlessGame;
namespace headless = platform::headless;
using Frames = std::vector<int>;

// What the game read in each frame, one entry per frame from frame 1.
struct Read {
    std::int32_t x, y;
    bool inside;
    std::int32_t wheel, wheelX;
    bool operator==(const Read& o) const {
        return x == o.x && y == o.y && inside == o.inside && wheel == o.wheel && wheelX == o.wheelX;
    }
};

struct Seen {
    std::vector<Read> reads;
    Frames down, pressed, released;  // of one button
};

// The base init of a game whose screen is 320 x 200.
void initSmallScreen() {
    setScreenMode(320, 200, 16);
    currentGame->OrvexGame::init();
}

Seen runScript(const std::string& script, mouse::Button button, int frames) {
    HeadlessGame g(320, 200, 16, false);
    EXPECT_TRUE(headless::setScript(script)) << platform::lastErrorDetail();
    g->onInit = initSmallScreen;
    Seen seen;
    int frame = 0;
    g->onFrame = [&] {
        ++frame;
        seen.reads.push_back({mouseX(), mouseY(), mouseInside(), mouseWheel(), mouseWheelX()});
        if (mouseDown(button)) seen.down.push_back(frame);
        if (mousePressed(button)) seen.pressed.push_back(frame);
        if (mouseReleased(button)) seen.released.push_back(frame);
        if (frame == frames) currentGame->requestExit();
    };
    runCaptured();
    return seen;
}

TEST(MouseButtons, HaveEdgesFrameByFrameAsKeysDo) {
    struct Case {
        const char* what;
        std::string script;
        mouse::Button button;
        Frames down, pressed, released;
    };
    const Case cases[] = {
        {"a click of one frame", "3 MOUSELEFT\n", mouse::Left, {3}, {3}, {4}},
        {"a hold", "2-4 MOUSERIGHT\n", mouse::Right, {2, 3, 4}, {2}, {5}},
        {"a double click", "2 MOUSELEFT\n4 MOUSELEFT\n", mouse::Left, {2, 4}, {2, 4}, {3, 5}},
        {"held from the first frame", "1-2 MOUSEMIDDLE\n", mouse::Middle, {1, 2}, {1}, {3}},
        {"a side button", "5-6 MOUSEFORWARD\n", mouse::Forward, {5, 6}, {5}, {7}},
        {"another button's edges are not this one's",
         "2-3 MOUSEBACK SPACE\n",
         mouse::Left,
         {},
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Seen seen = runScript(c.script, c.button, 8);
        EXPECT_EQ(seen.down, c.down);
        EXPECT_EQ(seen.pressed, c.pressed);
        EXPECT_EQ(seen.released, c.released);
    }
}

TEST(MousePointer, IsOnTheScreenInGamePixelsWithTheWheelOfEachFrame) {
    // A drag across a 320 x 200 screen, off the window, and over its edges.
    const Seen seen = runScript(
        "2 pointer 10,20\n"
        "3-6 MOUSELEFT pointer 10,20 40,50\n"
        "5 wheel -2\n"
        "6 hwheel 1 wheel 3\n"
        "8 pointer off\n"
        "10 pointer 400,-7\n"
        "11 pointer 319,199\n",
        mouse::Left, 11);
    const std::vector<Read> expected = {
        {0, 0, false, 0, 0},     // not seen yet
        {10, 20, true, 0, 0},    //
        {10, 20, true, 0, 0},    // the drag begins
        {20, 30, true, 0, 0},    //
        {30, 40, true, -2, 0},   //
        {40, 50, true, 3, 1},    // and ends
        {40, 50, true, 0, 0},    // the wheel's steps were that frame's
        {40, 50, false, 0, 0},   // off the window: where it was
        {40, 50, false, 0, 0},   //
        {319, 0, false, 0, 0},   // beyond the corner: the nearest pixel
        {319, 199, true, 0, 0},  // the last pixel of the screen
    };
    ASSERT_EQ(seen.reads.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Read& r = seen.reads[i];
        EXPECT_TRUE(r == expected[i])
            << "frame " << i + 1 << ": " << r.x << "," << r.y << (r.inside ? " inside" : " outside")
            << " wheel " << r.wheel << "," << r.wheelX;
    }
    EXPECT_EQ(seen.down, (Frames{3, 4, 5, 6}));
}

// A world that the test scrolls, drawing nothing.
struct ScrolledWorld : coretest::TestWorld {
    void place(float x, float y) {
        viewX = x;
        viewY = y;
    }
};

TEST(MousePointer, InWorldUnitsAddsTheViewAndWrapsAsSpritesDo) {
    struct Case {
        const char* what;
        bool world, wraps;
        float viewX, viewY;
        float x, y;  // world units under the pointer at screen pixel (160, 150) of 320 x 200
    };
    // A pixel of 320 x 200 is 2.5 x 3 world units; its centre is 1.25 x 1.5 in.
    const Case cases[] = {
        {"no world: the screen in world units", false, false, 0, 0, 401.25f, 451.5f},
        {"a scrolled world", true, false, 1000, 250, 1401.25f, 701.5f},
        {"a wrapping world, past its end", true, true, 1900, 100, 301.25f, 551.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessGame g(320, 200, 16, false);
        ASSERT_TRUE(headless::setScript("1 pointer 160,150\n"));
        float worldX = -1, worldY = -1;
        g->onInit = [&] {
            initSmallScreen();
            if (!c.world) return;
            auto* world = new ScrolledWorld;
            world->setSize(2000, 2000);
            world->setWrap(c.wraps, c.wraps);
            world->place(c.viewX, c.viewY);
            activeWorld = world;
        };
        g->onFrame = [&] {
            worldX = mouseWorldX();
            worldY = mouseWorldY();
            currentGame->requestExit();
        };
        runCaptured();
        EXPECT_FLOAT_EQ(worldX, c.x);
        EXPECT_FLOAT_EQ(worldY, c.y);
    }
}

// What a game does to click on a thing: the world point under the pointer, drawn, is the
// pixel under the pointer, wherever the view has scrolled to.
TEST(MousePointer, ItsWorldPointIsDrawnUnderIt) {
    std::string script;
    for (int frame = 1; frame <= 320; ++frame)
        script += std::to_string(frame) + " pointer " + std::to_string(frame - 1) + "," +
                  std::to_string((frame * 7) % 200) + "\n";
    const float views[][2] = {{0, 0}, {123.4f, 56.7f}, {1000.1f, 333.3f}, {77777.7f, 0.3f}};
    for (const auto& view : views) {
        SCOPED_TRACE(std::to_string(view[0]) + "," + std::to_string(view[1]));
        HeadlessGame g(320, 200, 16, false);
        ASSERT_TRUE(headless::setScript(script));
        g->onInit = [&] {
            initSmallScreen();
            auto* world = new ScrolledWorld;
            world->setSize(100000, 100000);
            world->place(view[0], view[1]);
            activeWorld = world;
        };
        int frame = 0, misses = 0;
        g->onFrame = [&] {
            const std::int32_t x = worldToScreenX(mouseWorldX(), false);
            const std::int32_t y = worldToScreenY(mouseWorldY(), false);
            if (x != mouseX() || y != mouseY()) {
                if (++misses < 5)
                    ADD_FAILURE() << "pointer at " << mouseX() << "," << mouseY()
                                  << ", its world point drawn at " << x << "," << y;
            }
            if (++frame == 320) currentGame->requestExit();
        };
        runCaptured();
        EXPECT_EQ(misses, 0);
    }
}

TEST(MouseButtons, AGameStartsWithNoButtonHeldWhateverRanBefore) {
    runScript("1-9 MOUSELEFT pointer 5,5\n", mouse::Left, 3);
    const Seen next = runScript("2 MOUSELEFT\n", mouse::Left, 3);
    EXPECT_EQ(next.pressed, (Frames{2}));
    EXPECT_EQ(next.released, (Frames{3}));
    EXPECT_TRUE(next.reads[0] == (Read{0, 0, false, 0, 0})) << "no pointer seen yet";
}

}  // namespace
}  // namespace orvex
