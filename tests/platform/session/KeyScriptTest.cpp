// The headless keyboard script: what is held in which frame, close, and bad scripts.
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <vector>

#include "platform/Driver.h"
#include "platform/input/KeyNames.h"
#include "platform/session/KeyScript.h"
#include "platform/testing/HeadlessControls.h"
#include "support/HeadlessPlatform.h"
#include "support/UnusualFiles.h"

namespace orvex::platform::testing {
namespace {

// Fixture for scripts played through the driver, with a display, an input and a keyboard open for
// the whole test. Each nextFrame() is one snapshot and moves the script on by one frame. It shares
// its name with headless::KeyScript, so the parsed script is written with its namespace
// throughout.
class KeyScript : public HeadlessPlatform {
protected:
    void SetUp() override {
        HeadlessPlatform::SetUp();
        ASSERT_EQ(createDisplay(&display), kOk);
        ASSERT_EQ(createInput(&input), kOk);
        ASSERT_EQ(input->createKeyboardDevice(&keyboard), kOk);
    }
    void TearDown() override {
        // Released in the reverse of the order in which SetUp made them: the keyboard came from
        // the input, and the display was opened first.
        keyboard->release();
        input->release();
        display->release();
        HeadlessPlatform::TearDown();
    }
    // Takes one snapshot (the next frame) and answers the codes held in it.
    std::set<int> nextFrame() {
        std::uint8_t state[256];
        EXPECT_EQ(keyboard->getDeviceState(256, state), kOk);
        std::set<int> held;
        for (int k = 0; k < 256; ++k) {
            // A held key reads exactly 0x80 and a free one exactly 0; another value fails the test
            // instead of counting as held.
            if (state[k] == 0x80)
                held.insert(k);
            else
                EXPECT_EQ(state[k], 0) << "key " << k;
        }
        return held;
    }

    Display* display = nullptr;
    Input* input = nullptr;
    KeyboardDevice* keyboard = nullptr;
};

TEST_F(KeyScript, HeldKeysFollowTheFrameRanges) {
    ASSERT_TRUE(
        headless::setScript("# comment\n"
                            "\n"
                            "1-3 space\n"
                            "2 Up RCONTROL\n"
                            "   3-4 17 escape\n"
                            "6 255 0\r\n"));
    // Entry 0 is frame 1. Lines that overlap add up: frame 3 lies in both 1-3 and 3-4 and holds
    // space (57) with 17 and escape (1). A word made of digits is a key code, so the 0 in the last
    // line gives code 0, although keyCodeForName("0") is 11.
    const std::vector<std::set<int>> expected = {
        {57}, {57, 200, 157}, {57, 17, 1}, {17, 1}, {}, {255, 0}, {}, {},
    };
    for (std::size_t frame = 0; frame < expected.size(); ++frame)
        EXPECT_EQ(nextFrame(), expected[frame]) << "frame " << frame + 1;
    // Each snapshot counts as one read, including those of frames in which nothing is held.
    EXPECT_EQ(headless::keyboardReads(), expected.size());
}

TEST_F(KeyScript, NoScriptHoldsNothing) { EXPECT_TRUE(nextFrame().empty()); }

TEST_F(KeyScript, CloseIsQueuedToTheDisplayWindowAtItsFrame) {
    Window* window = createWindow("STATIC", "ORVEX Startup", kWsPopup, 0, 0, 0, 0);
    ASSERT_TRUE(headless::setScript("2 close\n"));
    Message m;
    // Called for its side effect: taking the snapshot is what brings the script to its next frame,
    // and the close is queued by the snapshot of frame 2, not when the script is set.
    nextFrame();
    EXPECT_FALSE(peekMessage(&m));
    nextFrame();
    ASSERT_TRUE(peekMessage(&m));
    EXPECT_EQ(m.window, window);
    EXPECT_EQ(m.id, kMsgClose);
    destroyWindow(window);
}

TEST_F(KeyScript, BadLinesAreRefusedNamingTheLine) {
    struct Case {
        std::string script;
        std::string detail;
    };
    const Case cases[] = {
        {"1 space\n\n3 SPCE\n", "keyboard script line 3: unknown key 'SPCE'"},
        {"0 space\n", "keyboard script line 1: frames count from 1, not 0"},
        {"5-2 space\n", "keyboard script line 1: frame range '5-2' ends before it starts"},
        {"x space\n",
         "keyboard script line 1: bad frame range 'x' (expected <first> or <first>-<last>)"},
        {"1 256\n", "keyboard script line 1: key code 256 is out of range 0-255"},
        {"1\n", "keyboard script line 1: no keys after the frames"},
        {"2-4 close\n", "keyboard script line 1: close takes one frame, not a range"},
        // Lines are counted at every end, whichever kind.
        {"1 space\r\r3 SPCE\r", "keyboard script line 3: unknown key 'SPCE'"},
        {"1 space\r\n\r\n3 SPCE\r\n", "keyboard script line 3: unknown key 'SPCE'"},
        // What is echoed reaches a terminal: control bytes escaped, long words cut.
        {"1 \x1B[2J\n", "keyboard script line 1: unknown key '\\x1B[2J'"},
        {"1 " + std::string(5000, 'Q') + "\n",
         "keyboard script line 1: unknown key '" + std::string(40, 'Q') + "... (5000 bytes)'"},
        // The mouse's words.
        {"1 pointer\n", "keyboard script line 1: pointer needs a point X,Y or off"},
        {"1 pointer 3;4\n", "keyboard script line 1: pointer needs a point X,Y or off"},
        {"1 pointer 3,-\n",
         "keyboard script line 1: bad pointer point '3,-' (expected X,Y in whole pixels, at "
         "most 100000 from 0)"},
        {"1 pointer 100001,0\n",
         "keyboard script line 1: bad pointer point '100001,0' (expected X,Y in whole pixels, at "
         "most 100000 from 0)"},
        {"1 pointer 1,1 2,2\n",
         "keyboard script line 1: a pointer moving between two points needs a range of frames"},
        {"1 pointer 1,1 SPACE pointer off\n", "keyboard script line 1: one pointer word to a line"},
        {"1-3 pointer 1,1 2,2 off\n", "keyboard script line 1: unknown key 'off'"},
        {"1 wheel\n",
         "keyboard script line 1: wheel needs its steps, a whole number from -1000 to 1000"},
        {"1 hwheel left\n",
         "keyboard script line 1: hwheel needs its steps, a whole number from -1000 to 1000"},
        {"1 wheel -1001\n",
         "keyboard script line 1: wheel needs its steps, a whole number from -1000 to 1000"},
        {"1 wheel 1 wheel 1\n", "keyboard script line 1: one wheel word to a line"},
        {"1 MOUSELEFTY\n", "keyboard script line 1: unknown key 'MOUSELEFTY'"},
    };
    // A good script goes in first so that the end of the test can show that it survived. The
    // refusals must not use up a frame either, since the first snapshot still has to find the
    // space of frame 1.
    ASSERT_TRUE(headless::setScript("1 space\n"));
    for (const Case& c : cases) {
        EXPECT_FALSE(headless::setScript(c.script)) << c.script;
        EXPECT_EQ(lastErrorDetail(), c.detail);
    }
    EXPECT_EQ(nextFrame(), std::set<int>{57}) << "a refused script leaves the old one in force";
}

// The keys held in one frame, read straight from a parsed script.
std::set<int> heldAt(headless::KeyScript& script, std::uint32_t frame) {
    // Asks the parsed script for a frame by its number, so unlike nextFrame() it needs no driver
    // and may go back. Any byte other than 0 counts as held.
    std::uint8_t state[256];
    script.keysAt(frame, state);
    std::set<int> held;
    for (int k = 0; k < 256; ++k)
        if (state[k]) held.insert(k);
    return held;
}

// Where the pointer is, which buttons are held and how the wheel turns, frame by frame:
// a pointer line rules from its first frame until the next one's; a range with two points
// moves it; off keeps the place; buttons hold like keys; the wheel turns in one frame.
TEST(KeyScriptText, TheMouseFollowsItsLines) {
    // The 4-8 line moves 40 pixels each way in four steps, so frame 5 is at 20,30 and frame 8 at
    // 50,60, where the pointer then stays. Of the two lines for frame 13 the later one wins,
    // giving 7,7. The line for frame 15 stands before the one for 14, yet each takes effect at its
    // own frame.
    const std::string text =
        "2 pointer 10,20\n"
        "3-5 MOUSELEFT\n"
        "4-8 pointer 10,20 50,60\n"
        "6 wheel -2 hwheel 1\n"
        "7 mouseright wheel 1 SPACE\n"
        "10 pointer off\n"
        "12 pointer -5,3 off\n"
        "13 pointer 1,1\n"
        "13 pointer 7,7 MOUSEMIDDLE MOUSEBACK MOUSEFORWARD\n"
        "15 pointer 0,0\n"
        "14 pointer off\n";
    // One bit for each button, so that buttons held together combine: frame 13 expects M | B | F,
    // which is 2 + 8 + 16 = 26.
    constexpr std::uint8_t L = 1, M = 2, R = 4, B = 8, F = 16;
    struct Frame {
        std::int64_t x, y;
        bool off;
        std::uint8_t buttons;
        std::int32_t wheel, wheelX;
    };
    // Entry 0 is frame 1, before the first pointer line: the pointer is off, at 0,0. The wheel
    // values stand in frames 6 and 7 alone, because turning does not carry over as a position
    // does.
    const Frame expected[] = {
        {0, 0, true, 0, 0, 0},          {10, 20, false, 0, 0, 0}, {10, 20, false, L, 0, 0},
        {10, 20, false, L, 0, 0},       {20, 30, false, L, 0, 0}, {30, 40, false, 0, -2, 1},
        {40, 50, false, R, 1, 0},       {50, 60, false, 0, 0, 0}, {50, 60, false, 0, 0, 0},
        {50, 60, true, 0, 0, 0},        {50, 60, true, 0, 0, 0},  {-5, 3, true, 0, 0, 0},
        {7, 7, false, M | B | F, 0, 0}, {7, 7, true, 0, 0, 0},    {0, 0, false, 0, 0, 0},
    };
    headless::KeyScript script;
    std::string error;
    ASSERT_TRUE(headless::parseKeyScript(text, "test", &script, &error)) << error;
    // In order, as the driver reads it, then again backwards.
    std::vector<std::uint32_t> frames;
    for (std::uint32_t f = 1; f <= std::size(expected); ++f) frames.push_back(f);
    // `f` is unsigned, so the loop has to stop at 1: the test f >= 1 fails once f reaches 0, where
    // f >= 0 would hold for ever. Going backwards shows that an answer depends on the frame asked
    // for and not on the one asked before.
    for (std::uint32_t f = std::uint32_t(std::size(expected)); f >= 1; --f) frames.push_back(f);
    for (std::uint32_t frame : frames) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const Frame& e = expected[frame - 1];
        const headless::ScriptedMouse m = script.mouseAt(frame);
        EXPECT_EQ(m.x, e.x);
        EXPECT_EQ(m.y, e.y);
        EXPECT_EQ(m.off, e.off);
        EXPECT_EQ(m.buttons, e.buttons);
        EXPECT_EQ(m.wheel, e.wheel);
        EXPECT_EQ(m.wheelX, e.wheelX);
    }
    // The line for frame 7 also names a button and a wheel step; neither may appear among the key
    // codes.
    EXPECT_EQ(heldAt(script, 7), std::set<int>{57}) << "keys and buttons share a line";
}

TEST(KeyScriptText, LinesEndInLfCrlfOrCrAlikeAfterAnyByteOrderMark) {
    const std::string bom = "\xEF\xBB\xBF";
    const std::pair<const char*, std::string> cases[] = {
        {"LF", "1-2 A\n# note\n3 ESCAPE\n"},
        {"CRLF", "1-2 A\r\n# note\r\n3 ESCAPE\r\n"},
        {"CR", "1-2 A\r# note\r3 ESCAPE\r"},
        {"mixed, no end on the last line", "1-2 A\r\n# note\r3 ESCAPE"},
        {"byte-order mark, LF", bom + "1-2 A\n# note\n3 ESCAPE\n"},
        {"byte-order mark, CR", bom + "1-2 A\r# note\r3 ESCAPE\r"},
    };
    // Frames 1 to 4, the same for every case: A is 30, ESCAPE is 1, and frame 4 lies past the last
    // line. A byte-order mark taken as part of the first word would spoil the first range.
    const std::vector<std::set<int>> expected = {{30}, {30}, {1}, {}};
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        headless::KeyScript script;
        std::string error;
        ASSERT_TRUE(headless::parseKeyScript(text, "test", &script, &error)) << error;
        for (std::uint32_t frame = 1; frame <= expected.size(); ++frame)
            EXPECT_EQ(heldAt(script, frame), expected[frame - 1]) << "frame " << frame;
    }
}

// The script is indexed once; frames asked in any order, up to the last frame there is,
// still give what its lines say.
TEST(KeyScriptText, FramesInAnyOrderGiveWhatTheLinesSay) {
    struct Line {
        std::uint32_t first, last;
        std::set<int> keys;
    };
    // The key lines of `text` written as data, so that the expected keys come from a plain search
    // through all of them. The close line is left out because it holds no key.
    const Line lines[] = {{5, 9, {30}},
                          {1, 3, {48}},
                          {2, 7, {30, 46}},
                          {4294967290u, 4294967295u, {32}},
                          {3, 3, {48}}};
    const std::string text = "5-9 A\n1-3 B\n2-7 A C\n4294967290-4294967295 D\n8 close\n3 B\n";
    headless::KeyScript script;
    std::string error;
    ASSERT_TRUE(headless::parseKeyScript(text, "test", &script, &error)) << error;

    std::vector<std::uint32_t> frames;
    for (std::uint32_t f = 1; f <= 11; ++f) frames.push_back(f);
    // Starts two frames before the last range, so that empty frames at its edge are checked too.
    // After 4294967295 the unsigned counter wraps to 0, which ends the loop; a test such as f <=
    // 4294967295 would never fail.
    for (std::uint32_t f = 4294967288u; f != 0; ++f) frames.push_back(f);  // to the last
    for (std::uint32_t f = 11; f >= 1; --f) frames.push_back(f);
    // Long jumps both ways, ending on 9, the last frame of the A range, and 10, which holds
    // nothing.
    frames.insert(frames.end(), {6, 4294967291u, 2, 9, 10});
    for (std::uint32_t frame : frames) {
        std::set<int> expected;
        for (const Line& l : lines)
            if (frame >= l.first && frame <= l.last) expected.insert(l.keys.begin(), l.keys.end());
        EXPECT_EQ(heldAt(script, frame), expected) << "frame " << frame;
    }
    // The close is found at its own frame even though a later line of the text, "3 B", belongs to
    // an earlier frame.
    EXPECT_TRUE(script.closesAt(8));
    EXPECT_FALSE(script.closesAt(7));
    EXPECT_FALSE(script.closesAt(9));
}

TEST(KeyNames, LookUpIgnoresCaseAndKnowsTheWholeKeyboard) {
    EXPECT_EQ(keyCodeForName("escape"), 1);
    EXPECT_EQ(keyCodeForName("NumPadEnter"), 156);
    EXPECT_EQ(keyCodeForName("0"), 11);
    // A name that is not known and an empty one both give -1, which cannot be mistaken for code 0.
    EXPECT_EQ(keyCodeForName("SPACEBAR"), -1);
    EXPECT_EQ(keyCodeForName(""), -1);
    for (int code = 0; code < 256; ++code) {
        // Codes without a name answer null and are skipped. For the others the name must lead back
        // to the same code, so two codes cannot share one name.
        if (const char* name = keyNameForCode(code)) {
            EXPECT_EQ(keyCodeForName(name), code) << name;
        }
    }
}

// Fixture for scripts named by ORVEX_INPUT. It keeps no display open: openWith() sets the
// variable, opens a display and releases it again, so each call makes the driver read the file
// afresh.
class ScriptFile : public HeadlessPlatform {
protected:
    void TearDown() override {
        unsetenv("ORVEX_INPUT");
        HeadlessPlatform::TearDown();
    }
    // createDisplay's result and what it wrote to standard error.
    Result openWith(const std::string& path, std::string* err) {
        setenv("ORVEX_INPUT", path.c_str(), 1);
        std::ostringstream captured;
        // std::cerr writes into `captured` only while the display opens. The old buffer is put
        // back before `captured` goes out of scope, or the stream would be left pointing at a dead
        // buffer.
        std::streambuf* old = std::cerr.rdbuf(captured.rdbuf());
        Display* display = nullptr;
        const Result r = createDisplay(&display);
        std::cerr.rdbuf(old);
        // A refused display leaves the pointer null, and then there is nothing to release.
        if (display) display->release();
        *err = captured.str();
        return r;
    }
    TempFolder folder;
};

TEST_F(ScriptFile, IsReadWhenTheDriverOpens) {
    const std::string path = folder.file("keys.txt");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the driver reads it.
    std::ofstream(path) << "1 W\n";
    std::string err;
    ASSERT_EQ(openWith(path, &err), kOk);
    EXPECT_EQ(err, "");
    std::uint8_t state[256];
    // openWith() has already released its display, so the driver is asked directly. This first
    // read is frame 1, which holds W, code 17.
    ASSERT_TRUE(headlessDriver().readKeyboard(state));
    EXPECT_EQ(state[17], 0x80);
}

// The reason reaches the engine's one start-up failure line; the driver prints nothing.
TEST_F(ScriptFile, MissingOrBadFileStopsTheDisplayAndSaysWhy) {
    const std::string bad = folder.file("keys.txt");
    std::ofstream(bad) << "1 space\n2 up\n3 SPCE\n";
    std::string err;
    EXPECT_NE(openWith(bad, &err), kOk);
    EXPECT_EQ(err, "");
    EXPECT_EQ(lastErrorDetail(), "ORVEX_INPUT " + bad + " line 3: unknown key 'SPCE'");

    const std::string missing = folder.file("none.txt");
    EXPECT_NE(openWith(missing, &err), kOk);
    EXPECT_EQ(err, "");
    EXPECT_EQ(lastErrorDetail(), "ORVEX_INPUT " + missing + ": the file cannot be read");

    // No such file is created; what counts is the name. The escape byte in it must come back as
    // the four characters \x1B, as it does for words echoed from a script.
    const std::string odd = folder.file("keys\x1B[0m.txt");
    EXPECT_NE(openWith(odd, &err), kOk);
    EXPECT_EQ(lastErrorDetail(),
              "ORVEX_INPUT " + folder.path() + "/keys\\x1B[0m.txt: the file cannot be read");
}

// A folder, a FIFO, a device or a giant is refused at once, with its reason, never read
// (a FIFO would block the open, /dev/zero never ends).
TEST_F(ScriptFile, OnlyARegularFileWithinTheLimitIsRead) {
    // Bounds the test if a file that should be refused is opened and blocks instead.
    orvex::testing::HangGuard guard;
    orvex::testing::UnusualFiles unusual;
    std::vector<orvex::testing::UnusualFile> cases = unusual.all();
    // One byte over the limit: 64u << 20 is 67108864, so the file has 67108865 bytes, and the
    // detail names both numbers.
    cases.push_back({"too large", unusual.sparse("big.keys", (64u << 20) + 1),
                     "67108865 bytes, more than a keyboard script may have (67108864)"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::string err;
        EXPECT_NE(openWith(c.path, &err), kOk);
        EXPECT_EQ(err, "");
        EXPECT_EQ(lastErrorDetail(), "ORVEX_INPUT " + c.path + ": " + c.reason);
    }
}

}  // namespace
}  // namespace orvex::platform::testing
