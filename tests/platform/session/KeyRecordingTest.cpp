// ORVEX_RECORD: the session's keyboard snapshots written as a keyboard script, read back
// with the script reader and set against what the game saw, frame by frame.
#include <algorithm>
#include <functional>
#include <iostream>
#include <sstream>
#include <vector>

#include "platform/input/Mouse.h"
#include "platform/session/KeyRecorder.h"
#include "platform/session/KeyScript.h"
#include "platform/testing/TestHooks.h"
#include "support/HeadlessGame.h"
#include "support/HeadlessPlatform.h"
#include "support/ReadBack.h"

namespace orvex::platform::testing {
namespace {

using orvex::testing::readFile;

using Snapshot = std::vector<std::uint8_t>;

// Fixture for sessions recorded to a file: a test plays a script through run(), which leaves the
// recording at `path`, then parses that text or plays it again as a script. ORVEX_RECORD is set
// before run() opens a display, because opening the display is the step that takes the setting up.
class Recording : public HeadlessPlatform {
protected:
    void SetUp() override {
        HeadlessPlatform::SetUp();
        setenv("ORVEX_RECORD", path.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("ORVEX_RECORD");
        // The environment and this limit belong to the process, not to the fixture, so both are
        // put back here; left set, they would reach the next test.
        setRecordingLimit(0);
        HeadlessPlatform::TearDown();
    }

    // Runs `frames` snapshots of the script as the main loop takes them (a message check
    // between two, which delivers a close) and answers what each snapshot held.
    std::vector<Snapshot> run(const std::string& script, int frames,
                              const std::function<void(int)>& afterFrame = nullptr,
                              std::vector<MouseState>* mice = nullptr) {
        std::vector<Snapshot> seen;
        headless::reset();  // frame 1 is the first snapshot again
        OpenDisplay open(kWidth, kHeight, 16);
        // The checks in this function are EXPECT because the ASSERT macros return without a value
        // and do not compile in a function that returns one.
        EXPECT_TRUE(open.ready());
        EXPECT_TRUE(headless::setScript(script));
        Input* input = nullptr;
        KeyboardDevice* keyboard = nullptr;
        EXPECT_EQ(createInput(&input), kOk);
        EXPECT_EQ(input->createKeyboardDevice(&keyboard), kOk);
        for (int frame = 1; frame <= frames; ++frame) {
            Snapshot keys(256);
            EXPECT_EQ(keyboard->getDeviceState(256, keys.data()), kOk);
            seen.push_back(keys);
            // Without `mice` the mouse is not read at all, which lets a test set a keys-only
            // session against one that reads an idle mouse.
            if (mice) {
                mice->emplace_back();
                EXPECT_EQ(readMouse(&mice->back()), kOk);
            }
            // Called once the keyboard, and the mouse if asked for, has been read, but before the
            // messages are handled. A callback that reads `path` therefore finds what the snapshot
            // itself put on disk.
            if (afterFrame) afterFrame(frame);
            Message message;
            while (peekMessage(&message)) dispatchMessage(message);
        }
        // The devices go before `open` leaves scope and closes the display, so a caller that reads
        // `path` after run() sees the file of a finished session.
        keyboard->release();
        input->release();
        return seen;
    }

    // The scripts' pointer points are chosen against this picture: 7,7 is its last pixel, while
    // -3,6 and 9,20 lie outside it.
    static constexpr int kWidth = 8, kHeight = 8;
    // `folder` must stay above `path`: members are initialised in the order they are declared, and
    // `path` is built from `folder`.
    TempFolder folder;
    std::string path = folder.file("session.keys");
};

// A recording less its two comment lines (which carry the time).
std::string linesOf(const std::string& recording) {
    // Looks for the second line end and answers what follows it: "# a\n# b\n1-3 UP\n" has line
    // ends at 3 and 7, so the text from 8 on, "1-3 UP\n", comes back. With fewer than two line
    // ends the search gives npos, npos + 1 wraps to 0, and the whole text is returned.
    const auto first = recording.find('\n');
    return recording.substr(recording.find('\n', first + 1) + 1);
}

bool sameMouse(const MouseState& a, const MouseState& b) {
    return a.x == b.x && a.y == b.y && a.over == b.over && a.buttons == b.buttons &&
           a.wheel == b.wheel && a.wheelX == b.wheelX;
}

// Text for failure messages only, such as "3,4 over buttons 1 wheel 0,0"; the last two numbers are
// `wheel` and `wheelX`.
std::string shown(const MouseState& m) {
    return std::to_string(m.x) + "," + std::to_string(m.y) + (m.over ? " over" : " off") +
           " buttons " + std::to_string(m.buttons) + " wheel " + std::to_string(m.wheel) + "," +
           std::to_string(m.wheelX);
}

TEST_F(Recording, ReadsBackAsTheSnapshotsTheGameSaw) {
    struct Case {
        const char* what;
        const char* script;
        int frames;
        int closedAt;  // 0: never
    };
    // The frame counts matter as much as the scripts. DOWN is scripted to frame 99 but the session
    // stops after 6, so its recording has to end there too; the closed session goes on for three
    // snapshots after its close in frame 9.
    const Case cases[] = {
        {"overlapping ranges and gaps", "1-10 UP\n5-7 SPACE LEFT\n12 W\n15-20 RCONTROL\n", 24, 0},
        {"digit keys and codes without a name", "2-3 1 2\n4 0\n6-8 84 255 0\n", 10, 0},
        {"held up to a close", "1-30 UP\n9 close\n", 12, 9},
        {"a key held into the last frame", "3-99 DOWN\n", 6, 0},
        {"nothing held", "# none\n", 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Snapshot> seen = run(c.script, c.frames);
        headless::KeyScript original;
        std::string error;
        ASSERT_TRUE(headless::parseKeyScript(c.script, "script", &original, &error)) << error;
        // First the snapshots are set against the script that was played, so that a later mismatch
        // can only come from the recording. Frames count from 1 and `seen` from 0, hence the frame
        // - 1.
        for (int frame = 1; frame <= c.frames; ++frame) {
            std::uint8_t keys[256];
            original.keysAt(std::uint32_t(frame), keys);
            ASSERT_EQ(seen[std::size_t(frame - 1)], Snapshot(keys, keys + 256))
                << "frame " << frame;
        }

        const std::string text = readFile(path);
        // rfind with position 0 can only match at the very start, so this is a "starts with"
        // check.
        EXPECT_EQ(text.rfind("# Orvex keyboard recording, ", 0), 0u) << text;
        EXPECT_NE(text.find(" on the headless driver\n"), std::string::npos) << text;
        headless::KeyScript replay;
        ASSERT_TRUE(headless::parseKeyScript(text, "recording", &replay, &error)) << error;
        // Replayed, the recording gives the same snapshot in every frame the game ran
        // and no key after them, and closes where the session was closed.
        for (int frame = 1; frame <= c.frames + 3; ++frame) {
            std::uint8_t keys[256];
            replay.keysAt(std::uint32_t(frame), keys);
            // Past the end of the session the expected snapshot is 256 zero bytes. For the DOWN
            // case, frames 7 to 9 must be empty although the played script still holds the key
            // there.
            const Snapshot expected =
                frame <= c.frames ? seen[std::size_t(frame - 1)] : Snapshot(256);
            EXPECT_EQ(Snapshot(keys, keys + 256), expected) << "frame " << frame << "\n" << text;
            // `frame` starts at 1, so a `closedAt` of 0 never matches and demands that no frame
            // closes.
            EXPECT_EQ(replay.closesAt(std::uint32_t(frame)), frame == c.closedAt)
                << "frame " << frame << "\n"
                << text;
        }
    }
}

// A session that dies leaves a recording of every frame it took: after each snapshot the
// file on disk replays all the snapshots so far.
TEST_F(Recording, EverySnapshotIsOnDiskBeforeTheNextOne) {
    std::vector<std::string> during;
    const std::vector<Snapshot> seen =
        run("1-3 UP\n4-5 SPACE\n7 W\n", 8, [&](int) { during.push_back(readFile(path)); });
    for (int taken = 1; taken <= 8; ++taken) {
        SCOPED_TRACE("after frame " + std::to_string(taken));
        headless::KeyScript replay;
        std::string error;
        const std::string& text = during[std::size_t(taken - 1)];
        ASSERT_TRUE(headless::parseKeyScript(text, "recording", &replay, &error)) << error;
        // Only the frames taken so far are compared; `during[0]` is the file as it was after frame
        // 1.
        for (int frame = 1; frame <= taken; ++frame) {
            std::uint8_t keys[256];
            replay.keysAt(std::uint32_t(frame), keys);
            EXPECT_EQ(Snapshot(keys, keys + 256), seen[std::size_t(frame - 1)])
                << "frame " << frame << "\n"
                << text;
        }
    }
    // Starting at "\n1-" skips the comment lines. Three UP snapshots have become the single range
    // 1-3, a key held for one frame is written without a range, and the empty frames 6 and 8 leave
    // no line.
    EXPECT_EQ(during.back().substr(during.back().find("\n1-")), "\n1-3 UP\n4-5 SPACE\n7 W\n");
}

// The mouse is recorded with the keys: replayed, the recording gives every frame's keys and
// mouse again, and records itself line for line. A session that never touches the mouse
// records as the keys alone do.
TEST_F(Recording, TheMouseReplaysAsTheGameSawIt) {
    struct Case {
        const char* what;
        const char* script;
        int frames;
    };
    const Case cases[] = {
        {"a click and a drag", "2 pointer 3,4\n3-4 MOUSELEFT\n6-9 MOUSELEFT pointer 1,1 7,5\n", 11},
        {"buttons changing under held keys", "1-12 UP\n3-5 MOUSERIGHT\n4-8 SPACE MOUSEBACK\n", 12},
        {"the wheel inside a run of keys", "1-9 DOWN\n4 wheel 2\n5 wheel -1 hwheel 3\n", 10},
        {"off the window and back, and on the bars",
         "2 pointer 5,5\n4 pointer off\n6 pointer 2,2\n7 pointer -3,6\n8 pointer 9,20\n"
         "9 pointer 9,20 off\n",
         10},
        {"everything in one frame", "3 pointer 1,2 MOUSEMIDDLE wheel 1 A\n", 5},
        {"up to a close", "1-8 MOUSELEFT\n2-7 pointer 0,0 7,7\n5 close\n", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<MouseState> mice;
        const std::vector<Snapshot> seen = run(c.script, c.frames, nullptr, &mice);
        // This has to be read before the second run, which records to the same path and replaces
        // the text while playing it.
        const std::string recorded = readFile(path);
        std::vector<MouseState> replayedMice;
        const std::vector<Snapshot> replayed = run(recorded, c.frames, nullptr, &replayedMice);
        for (int frame = 1; frame <= c.frames; ++frame) {
            const std::size_t i = std::size_t(frame - 1);
            EXPECT_EQ(replayed[i], seen[i]) << "frame " << frame << "\n" << recorded;
            EXPECT_TRUE(sameMouse(replayedMice[i], mice[i]))
                << "frame " << frame << ": " << shown(replayedMice[i]) << ", recorded "
                << shown(mice[i]) << "\n"
                << recorded;
        }
        // The second run's file is compared without its comment lines, since the time in them may
        // differ between the runs.
        EXPECT_EQ(linesOf(readFile(path)), linesOf(recorded));
    }
    // The same keys are recorded twice, first without reading the mouse and then reading it in
    // every frame while it does nothing. Reading alone must not add lines or split the ranges.
    run("1-3 UP\n4-5 SPACE\n7 W\n", 8, nullptr, nullptr);
    const std::string keysAlone = readFile(path);
    std::vector<MouseState> mice;
    run("1-3 UP\n4-5 SPACE\n7 W\n", 8, nullptr, &mice);
    EXPECT_EQ(linesOf(readFile(path)), linesOf(keysAlone));
    EXPECT_EQ(linesOf(keysAlone), "1-3 UP\n4-5 SPACE\n7 W\n");
}

// Lines the mouse cuts short or starts are on disk frame by frame too.
TEST_F(Recording, EveryMouseSnapshotIsOnDiskBeforeTheNextOne) {
    std::vector<std::string> during;
    std::vector<MouseState> mice;
    // The pointer moves from 0,0 to 7,7 over frames 3 to 10, seven steps of one pixel, so the
    // mouse differs in every one of those frames while UP and MOUSELEFT stay held. From frame 9
    // both buttons are down together.
    const std::vector<Snapshot> seen = run(
        "1-12 UP MOUSELEFT\n3-10 pointer 0,0 7,7\n5 wheel 1\n9-12 MOUSERIGHT\n", 12,
        [&](int) { during.push_back(readFile(path)); }, &mice);
    for (int taken = 1; taken <= 12; ++taken) {
        SCOPED_TRACE("after frame " + std::to_string(taken));
        headless::KeyScript replay;
        std::string error;
        const std::string& text = during[std::size_t(taken - 1)];
        ASSERT_TRUE(headless::parseKeyScript(text, "recording", &replay, &error)) << error;
        for (int frame = 1; frame <= taken; ++frame) {
            const std::size_t i = std::size_t(frame - 1);
            std::uint8_t keys[256];
            replay.keysAt(std::uint32_t(frame), keys);
            EXPECT_EQ(Snapshot(keys, keys + 256), seen[i]) << "frame " << frame << "\n" << text;
            const headless::ScriptedMouse m = replay.mouseAt(std::uint32_t(frame));
            const MouseState& e = mice[i];
            // The script tells whether the pointer is `off` and the game whether it is `over`, so
            // one is negated before they are compared.
            EXPECT_TRUE(m.x == e.x && m.y == e.y && m.off == !e.over && m.buttons == e.buttons &&
                        m.wheel == e.wheel)
                << "frame " << frame << ": recorded " << shown(e) << "\n"
                << text;
        }
    }
}

TEST_F(Recording, StopsWithOneLineAtTheSizeLimitAndStaysAScript) {
    const std::size_t limit = 300;
    setRecordingLimit(limit);
    // Changing keys every frame keeps lines from merging into ranges. The 60 lines alone come to
    // 411 bytes, for example 5 for "1 UP\n" and 8 for "10 DOWN\n", so the limit of 300 is reached
    // well before the session ends.
    std::ostringstream script;  // a change of keys every frame
    for (int frame = 1; frame <= 60; ++frame) script << frame << (frame % 2 ? " UP\n" : " DOWN\n");
    // Declared before the run so that it captures what the recorder prints while the session is
    // going on.
    orvex::testing::CapturedOutput err;
    run(script.str(), 60);

    const std::string text = readFile(path);
    EXPECT_LE(text.size(), limit);
    // No line is longer than 8 bytes, so a recording that fills its room ends between 281 and 300
    // bytes.
    EXPECT_GT(text.size(), limit - 20) << "stopped well before the limit";
    EXPECT_EQ(text.back(), '\n');
    headless::KeyScript replay;
    std::string error;
    EXPECT_TRUE(headless::parseKeyScript(text, "recording", &replay, &error)) << error;
    const std::string said = err.stderrText();
    // One line end means one message, although many more frames follow after the limit is reached.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("ORVEX_RECORD " + path +
                        ": the recording reached the keyboard script size limit"),
              std::string::npos)
        << said;
}

// ORVEX_RECORD and ORVEX_FRAME_HASHES that cannot be written: the display is refused
// before the game draws anything, with the setting and the file named.
TEST_F(Recording, FilesThatCannotBeWrittenRefuseTheDisplay) {
    unsetenv("ORVEX_RECORD");
    const std::string missingFolder = folder.file("no/such/folder/file.txt");
    for (const char* setting : {"ORVEX_RECORD", "ORVEX_FRAME_HASHES"}) {
        // Two ways to fail: a file whose folder does not exist, and a path that is itself a
        // folder.
        for (const std::string& target : {missingFolder, folder.path()}) {
            SCOPED_TRACE(std::string(setting) + "=" + target);
            setenv(setting, target.c_str(), 1);
            Display* display = nullptr;
            EXPECT_NE(createDisplay(&display), kOk);
            EXPECT_EQ(display, nullptr);
            // Only the start of the detail is compared, up to the opening bracket; the reason
            // inside it is left free.
            EXPECT_EQ(
                lastErrorDetail().rfind(
                    std::string(setting) + " " + target + ": the file cannot be written (", 0),
                0u)
                << lastErrorDetail();
            // Cleared before the next pass, so that each refusal is caused by the one setting
            // under test.
            unsetenv(setting);
        }
    }
    // With the settings gone the display opens again: nothing was left half open.
    Display* display = nullptr;
    ASSERT_EQ(createDisplay(&display), kOk);
    display->release();
}

}  // namespace
}  // namespace orvex::platform::testing
