// The headless keyboard script: what is held in which frame, close, and bad scripts.
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <vector>

#include "HeadlessPlatform.h"
#include "platform/Driver.h"
#include "platform/KeyNames.h"
#include "platform/testing/HeadlessControls.h"

namespace orvex::platform::testing {
namespace {

// Plays keyboard scripts on the headless driver and checks which key codes a snapshot reports, how
// a scripted close becomes a window message, and how bad scripts are refused. A snapshot moves the
// script on by one frame, so the order and number of nextFrame calls decide which script lines
// apply. A second fixture takes its script from a file named in ORVEX_INPUT, which must be set
// before createDisplay runs.
class KeyScript : public HeadlessPlatform {
protected:
    void SetUp() override {
        HeadlessPlatform::SetUp();
        ASSERT_EQ(createDisplay(&display), kOk);
        ASSERT_EQ(createInput(&input), kOk);
        ASSERT_EQ(input->createKeyboardDevice(&keyboard), kOk);
    }
    void TearDown() override {
        // Released in reverse order of creation, before the base fixture tears down.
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
            // A held key must read exactly 0x80 and a free one exactly 0.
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
    // Covers a comment, a blank line, leading spaces, mixed case, bare codes and a CRLF ending. A
    // number here is a key code: the last line's 0 means code 0, not the key named "0", whose code
    // is 11.
    ASSERT_TRUE(
        headless::setScript("# comment\n"
                            "\n"
                            "1-3 space\n"
                            "2 Up RCONTROL\n"
                            "   3-4 17 escape\n"
                            "6 255 0\r\n"));
    // Overlapping lines add up: frame 3 lies in 1-3 and in 3-4, so it holds 57 from the first and
    // 17 and 1 from the second. No line covers frame 5, and after frame 6 the script has run out.
    const std::vector<std::set<int>> expected = {
        {57}, {57, 200, 157}, {57, 17, 1}, {17, 1}, {}, {255, 0}, {}, {},
    };
    for (std::size_t frame = 0; frame < expected.size(); ++frame)
        EXPECT_EQ(nextFrame(), expected[frame]) << "frame " << frame + 1;
    EXPECT_EQ(headless::keyboardReads(), expected.size());
}

TEST_F(KeyScript, NoScriptHoldsNothing) { EXPECT_TRUE(nextFrame().empty()); }

TEST_F(KeyScript, CloseIsQueuedToTheDisplayWindowAtItsFrame) {
    Window* window = createWindow("STATIC", "ORVEX Startup", kWsPopup, 0, 0, 0, 0);
    ASSERT_TRUE(headless::setScript("2 close\n"));
    Message m;
    // Frame 1 must leave the queue empty; the snapshot of frame 2 is what queues the close.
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
        const char* script;
        const char* detail;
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
    };
    // A good script goes in first, so that the last check can tell whether a refused one replaced
    // it.
    ASSERT_TRUE(headless::setScript("1 space\n"));
    for (const Case& c : cases) {
        EXPECT_FALSE(headless::setScript(c.script)) << c.script;
        EXPECT_EQ(lastErrorDetail(), c.detail);
    }
    // No snapshot was taken before this one, so it shows frame 1, the only frame the good script
    // covers.
    EXPECT_EQ(nextFrame(), std::set<int>{57}) << "a refused script leaves the old one in force";
}

TEST(KeyNames, LookUpIgnoresCaseAndKnowsTheWholeKeyboard) {
    EXPECT_EQ(keyCodeForName("escape"), 1);
    EXPECT_EQ(keyCodeForName("NumPadEnter"), 156);
    EXPECT_EQ(keyCodeForName("0"), 11);
    EXPECT_EQ(keyCodeForName("SPACEBAR"), -1);
    EXPECT_EQ(keyCodeForName(""), -1);
    // Codes without a name are skipped. The round trip also fails if two codes share a name, since
    // a name leads back to one code.
    for (int code = 0; code < 256; ++code) {
        if (const char* name = keyNameForCode(code)) {
            EXPECT_EQ(keyCodeForName(name), code) << name;
        }
    }
}

class ScriptFile : public HeadlessPlatform {
protected:
    void TearDown() override {
        // The variable belongs to the whole process, so a later test would otherwise open its
        // display with this script.
        unsetenv("ORVEX_INPUT");
        HeadlessPlatform::TearDown();
    }
    // createDisplay's result and what it wrote to standard error.
    Result openWith(const std::string& path, std::string* err) {
        setenv("ORVEX_INPUT", path.c_str(), 1);
        std::ostringstream captured;
        // The old buffer must be back in place before captured is destroyed, or std::cerr would
        // write to a dead buffer.
        std::streambuf* old = std::cerr.rdbuf(captured.rdbuf());
        Display* display = nullptr;
        const Result r = createDisplay(&display);
        std::cerr.rdbuf(old);
        if (display) display->release();
        *err = captured.str();
        return r;
    }
    TempFolder folder;
};

TEST_F(ScriptFile, IsReadWhenTheDriverOpens) {
    const std::string path = folder.file("keys.txt");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // display opens.
    std::ofstream(path) << "1 W\n";
    std::string err;
    ASSERT_EQ(openWith(path, &err), kOk);
    EXPECT_EQ(err, "");
    std::uint8_t state[256];
    // Asks the driver itself, because openWith has already released its display.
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
}

}  // namespace
}  // namespace orvex::platform::testing
