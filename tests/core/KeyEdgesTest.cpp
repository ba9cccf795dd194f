// Every key by name, and the frames in which keys go down and come up, over scripted runs
// of the main loop on the headless driver.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "CoreFixtures.h"
#include "core/Display.h"
#include "core/Game.h"
#include "platform/input/KeyNames.h"
#include "platform/testing/HeadlessControls.h"

namespace orvex {
namespace {

using coretest::runCaptured;
using testing::HeadlessGame;
namespace headless = platform::headless;
using Frames = std::vector<int>;

TEST(KeyConstants, NameEveryKeyOfTheScriptWithItsCode) {
    // Each constant against the script's name for its key, through the script reader's own
    // lookup: a constant that named another key would show here.
    struct Constant {
        const char* cppName;
        std::uint8_t value;
        const char* scriptName;
    };
#define ORVEX_KEY_CASE(cppName, scriptName, code) {#cppName, keys::cppName, scriptName},
    const Constant constants[] = {ORVEX_KEY_TABLE(ORVEX_KEY_CASE)};
#undef ORVEX_KEY_CASE
    std::set<int> codes;
    std::set<std::string> names;
    for (const Constant& c : constants) {
        EXPECT_EQ(c.value, platform::keyCodeForName(c.scriptName)) << c.cppName;
        codes.insert(c.value);
        names.insert(c.cppName);
    }
    EXPECT_EQ(codes.size(), std::size(platform::kKeyNames));  // one code per key
    EXPECT_EQ(names.size(), std::size(platform::kKeyNames));
    // The names a reader looks for first.
    EXPECT_EQ(keys::A, 30);
    EXPECT_EQ(keys::M, 50);
    EXPECT_EQ(keys::Digit1, 2);
    EXPECT_EQ(keys::Digit0, 11);
    EXPECT_EQ(keys::F1, 59);
    EXPECT_EQ(keys::F12, 88);
    EXPECT_EQ(keys::LeftShift, 42);
    EXPECT_EQ(keys::NumpadEnter, 156);
    EXPECT_EQ(keys::PageUp, 201);
    EXPECT_EQ(keys::Delete, 211);
}

// The frames (1 = the first) in which keyDown, keyPressed and keyReleased answer true for
// one key over a scripted run of `frames` frames.
struct Seen {
    Frames down, pressed, released;
};

Seen runScript(const std::string& script, std::uint32_t key, int frames) {
    HeadlessGame g(800, 600, 16, false);
    EXPECT_TRUE(headless::setScript(script)) << platform::lastErrorDetail();
    Seen seen;
    int frame = 0;
    g->onFrame = [&] {
        ++frame;
        if (keyDown(key)) seen.down.push_back(frame);
        if (keyPressed(key)) seen.pressed.push_back(frame);
        if (keyReleased(key)) seen.released.push_back(frame);
        if (frame == frames) currentGame->requestExit();
    };
    runCaptured();
    return seen;
}

TEST(KeyEdges, FollowTheSnapshotsFrameByFrame) {
    struct Case {
        const char* what;
        std::string script;
        std::uint32_t key;
        Seen expected;
    };
    const Case cases[] = {
        {"a press held for frames", "3-5 SPACE\n", keys::Space, {{3, 4, 5}, {3}, {6}}},
        {"a one-frame tap", "2 F12\n", keys::F12, {{2}, {2}, {3}}},
        {"taps on consecutive lines stay one hold", "2 A\n3 A\n", keys::A, {{2, 3}, {2}, {4}}},
        {"a gap of one frame is a release and a new press",
         "2-3 LEFT\n5-6 LEFT\n",
         keys::Left,
         {{2, 3, 5, 6}, {2, 5}, {4, 7}}},
        {"overlapping lines hold the key until the last ends",
         "2-4 UP\n3-6 up\n",
         keys::Up,
         {{2, 3, 4, 5, 6}, {2}, {7}}},
        {"held from the first frame is a press in it",
         "1-2 ESCAPE\n",
         keys::Escape,
         {{1, 2}, {1}, {3}}},
        {"held to the end never comes up", "4-99 F1\n", keys::F1, {{4, 5, 6, 7, 8}, {4}, {}}},
        // The keys a controller presses (A, B, X, Start, d-pad) are keys of the snapshot
        // like any other; the sdl driver merges them in (tests/platform/input).
        {"a code in the script", "2-3 157\n", keys::RightControl, {{2, 3}, {2}, {4}}},
        {"another key's edges are not this key's", "2-3 W\n", keys::Space, {{}, {}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Seen seen = runScript(c.script, c.key, 8);
        EXPECT_EQ(seen.down, c.expected.down);
        EXPECT_EQ(seen.pressed, c.expected.pressed);
        EXPECT_EQ(seen.released, c.expected.released);
    }
}

TEST(KeyEdges, OutOfTheTableNeverPressedNorReleased) {
    const Seen seen = runScript("1-3 SPACE\n", 256, 4);
    EXPECT_EQ(seen.pressed, Frames{});
    EXPECT_EQ(seen.released, Frames{});
}

TEST(KeyEdges, AGameStartsWithNoKeyHeldWhateverRanBefore) {
    // A run that ends with Space held, then a new game whose script holds Space from frame 2:
    // its edges compare with its own snapshots, not the last game's.
    runScript("1-9 SPACE\n", keys::Space, 3);
    const Seen next = runScript("2 SPACE\n", keys::Space, 3);
    EXPECT_EQ(next.pressed, (Frames{2}));
    EXPECT_EQ(next.released, (Frames{3}));
}

}  // namespace
}  // namespace orvex
