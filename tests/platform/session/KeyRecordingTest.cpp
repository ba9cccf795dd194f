// ORVEX_RECORD: the session's keyboard snapshots written as a keyboard script, read back
// with the script reader and set against what the game saw, frame by frame.
#include <algorithm>
#include <functional>
#include <iostream>
#include <sstream>
#include <vector>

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

class Recording : public HeadlessPlatform {
protected:
    void SetUp() override {
        HeadlessPlatform::SetUp();
        setenv("ORVEX_RECORD", path.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("ORVEX_RECORD");
        setRecordingLimit(0);
        HeadlessPlatform::TearDown();
    }

    // Runs `frames` snapshots of the script as the main loop takes them (a message check
    // between two, which delivers a close) and answers what each snapshot held.
    std::vector<Snapshot> run(const std::string& script, int frames,
                              const std::function<void(int)>& afterFrame = nullptr) {
        std::vector<Snapshot> seen;
        headless::reset();  // frame 1 is the first snapshot again
        OpenDisplay open(8, 8, 16);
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
            if (afterFrame) afterFrame(frame);
            Message message;
            while (peekMessage(&message)) dispatchMessage(message);
        }
        keyboard->release();
        input->release();
        return seen;
    }

    TempFolder folder;
    std::string path = folder.file("session.keys");
};

TEST_F(Recording, ReadsBackAsTheSnapshotsTheGameSaw) {
    struct Case {
        const char* what;
        const char* script;
        int frames;
        int closedAt;  // 0: never
    };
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
        for (int frame = 1; frame <= c.frames; ++frame) {
            std::uint8_t keys[256];
            original.keysAt(std::uint32_t(frame), keys);
            ASSERT_EQ(seen[std::size_t(frame - 1)], Snapshot(keys, keys + 256))
                << "frame " << frame;
        }

        const std::string text = readFile(path);
        EXPECT_EQ(text.rfind("# Orvex keyboard recording, ", 0), 0u) << text;
        EXPECT_NE(text.find(" on the headless driver\n"), std::string::npos) << text;
        headless::KeyScript replay;
        ASSERT_TRUE(headless::parseKeyScript(text, "recording", &replay, &error)) << error;
        // Replayed, the recording gives the same snapshot in every frame the game ran
        // and no key after them, and closes where the session was closed.
        for (int frame = 1; frame <= c.frames + 3; ++frame) {
            std::uint8_t keys[256];
            replay.keysAt(std::uint32_t(frame), keys);
            const Snapshot expected =
                frame <= c.frames ? seen[std::size_t(frame - 1)] : Snapshot(256);
            EXPECT_EQ(Snapshot(keys, keys + 256), expected) << "frame " << frame << "\n" << text;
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
        for (int frame = 1; frame <= taken; ++frame) {
            std::uint8_t keys[256];
            replay.keysAt(std::uint32_t(frame), keys);
            EXPECT_EQ(Snapshot(keys, keys + 256), seen[std::size_t(frame - 1)])
                << "frame " << frame << "\n"
                << text;
        }
    }
    EXPECT_EQ(during.back().substr(during.back().find("\n1-")), "\n1-3 UP\n4-5 SPACE\n7 W\n");
}

TEST_F(Recording, StopsWithOneLineAtTheSizeLimitAndStaysAScript) {
    const std::size_t limit = 300;
    setRecordingLimit(limit);
    std::ostringstream script;  // a change of keys every frame
    for (int frame = 1; frame <= 60; ++frame) script << frame << (frame % 2 ? " UP\n" : " DOWN\n");
    orvex::testing::CapturedOutput err;
    run(script.str(), 60);

    const std::string text = readFile(path);
    EXPECT_LE(text.size(), limit);
    EXPECT_GT(text.size(), limit - 20) << "stopped well before the limit";
    EXPECT_EQ(text.back(), '\n');
    headless::KeyScript replay;
    std::string error;
    EXPECT_TRUE(headless::parseKeyScript(text, "recording", &replay, &error)) << error;
    const std::string said = err.stderrText();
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
        for (const std::string& target : {missingFolder, folder.path()}) {
            SCOPED_TRACE(std::string(setting) + "=" + target);
            setenv(setting, target.c_str(), 1);
            Display* display = nullptr;
            EXPECT_NE(createDisplay(&display), kOk);
            EXPECT_EQ(display, nullptr);
            EXPECT_EQ(
                lastErrorDetail().rfind(
                    std::string(setting) + " " + target + ": the file cannot be written (", 0),
                0u)
                << lastErrorDetail();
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
