// The automatic destruction at shutdown: its lines, streams and order, and what it deletes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CoreFixtures.h"
#include "core/Game.h"
#include "core/Registries.h"
#include "graphics/Image.h"
#include "optical/Animation.h"
#include "optical/DirectionalImage.h"
#include "sound/Sound.h"
#include "support/SoundFiles.h"

namespace orvex {
namespace {

using coretest::lines;
using testing::CapturedOutput;
using testing::HeadlessGame;

std::vector<std::string> shutdownLines(bool withWorld) {
    // The order is part of what is tested: sprites go first and pictures last, and the world, when
    // there is one, goes between the images and the pictures. Its line is the only one that
    // depends on the game.
    std::vector<std::string> expected{"Destructing objects that still exist",
                                      "Removing remaining sprites",
                                      "Removing remaining directional images",
                                      "Removing remaining animations", "Removing remaining images"};
    if (withWorld) expected.push_back("Removing the active world manager.");
    expected.push_back("Removing remaining pictures");
    expected.push_back("Automatic object destruction complete.");
    return expected;
}

TEST(Shutdown, LinesInOrderOnTheirStreamsWithAndWithoutAWorld) {
    for (bool withWorld : {false, true}) {
        SCOPED_TRACE(withWorld ? "with a world" : "without a world");
        HeadlessGame g;
        int worldsDeleted = 0;
        if (withWorld) {
            auto* world = new coretest::TestWorld;
            // The counter lives in the test because the world itself is gone by the time it is
            // checked. It would also show a second deletion, which a null activeWorld could not.
            world->deletions = &worldsDeleted;
            activeWorld = world;
        }
        // Capturing starts after the game and the world are made, so only what the destruction
        // writes is compared.
        CapturedOutput captured;
        destroyRemainingObjects();
        EXPECT_EQ(lines(captured.stdoutText()), shutdownLines(withWorld));
        EXPECT_EQ(lines(captured.stderrText()),
                  std::vector<std::string>{"Sprite collision fields removed."});
        EXPECT_EQ(worldsDeleted, withWorld ? 1 : 0);
        EXPECT_TRUE(activeWorld == nullptr);
        EXPECT_TRUE(collisionTestArea1 == nullptr && collisionTestArea2 == nullptr);
    }
}

TEST(Shutdown, DeletesWhatIsLeftOnceAndEmptiesTheRegistries) {
    HeadlessGame g;
    std::vector<std::string> destroyed;
    struct Counted : coretest::ProbeSprite {
        std::vector<std::string>* destroyedLog;
        Counted(const char* n, std::vector<std::string>* into)
            : ProbeSprite(n, nullptr), destroyedLog(into) {}
        // This body runs before the base destructors, so the sprite's name can still be read. The
        // log has to outlive every sprite, which is why it belongs to the test.
        ~Counted() override { destroyedLog->push_back(name); }
    };
    new Counted("a", &destroyed);
    auto* b = new Counted("b", &destroyed);
    new Counted("c", &destroyed);
    // Deleting the sprite must also take it out of the registry. Otherwise the shutdown would find
    // the dead pointer and delete it again.
    delete b;  // the game deleted this one during play
    {
        // The inner block ends the capture before the checks, so that their failure messages are
        // not swallowed with the shutdown's lines.
        CapturedOutput quiet;
        destroyRemainingObjects();
    }
    // b was logged by the delete above. Of the two left to the shutdown, c goes before a, the
    // later made first.
    EXPECT_EQ(destroyed, (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(spriteRegistry.getCount(), 0);
    EXPECT_EQ(imageRegistry.getCount(), 0);
    EXPECT_EQ(pictureRegistry.getCount(), 0);
    EXPECT_EQ(animationRegistry.getCount(), 0);
    EXPECT_EQ(directionalImageRegistry.getCount(), 0);
}

TEST(Shutdown, TheMainFunctionEndsWithTheShutdownThenTheFrameRateLines) {
    HeadlessGame g(800, 600, 16, false);
    g->onInit = [] {
        currentGame->OrvexGame::init();
        activeWorld = new coretest::TestWorld;
    };
    int frames = 0;
    g->onFrame = [&frames] {
        // The fifth frame asks to exit, so there are whole frames to average and the rate is not
        // the 0fps of a run that failed in its first frame.
        if (++frames == 5) currentGame->requestExit();
    };
    coretest::RunResult r = coretest::runCaptured();
    EXPECT_EQ(r.exitCode, 0);
    std::vector<std::string> expectedOut{"Orvex 2D game engine"};
    // Copied from the output itself, so its wording is not tested, only that it is there: at()
    // throws if there are fewer than two lines.
    expectedOut.push_back(r.out.at(1));  // the banner's second line, our own words
    for (const auto& line : shutdownLines(true)) expectedOut.push_back(line);
    EXPECT_EQ(r.out, expectedOut);
    // 50fps means 20 ms a frame on the headless clock, so the figure does not depend on the speed
    // of the machine.
    EXPECT_EQ(r.err,
              (std::vector<std::string>{
                  "Game exit detected - posting quit message", "Sprite collision fields removed.",
                  "Calculated average framerate as: 50fps", "Main function returning"}));
}

// Engine objects that leave their registry once too often: the second leave throws out of
// the object's destructor, and the main function reports a clean-up failure instead of the
// process aborting.
struct ImageLeavingTwice : Image {
    ImageLeavingTwice() : Image(nullptr, 0, 0, 1, 1) {}
    // The derived destructor runs first and takes the entry out, so it is the base destructor's
    // own removal that finds nothing and throws. The exception can leave because a destructor
    // without a noexcept of its own takes it from its base; with a noexcept one the program would
    // terminate.
    ~ImageLeavingTwice() override { imageRegistry.remove(this); }
};
struct AnimationLeavingTwice : Animation {
    ~AnimationLeavingTwice() override { animationRegistry.remove(this); }
};
struct DirectionalImageLeavingTwice : DirectionalImage {
    ~DirectionalImageLeavingTwice() override { directionalImageRegistry.remove(this); }
};
struct SpriteLeavingTwice : coretest::ProbeSprite {
    SpriteLeavingTwice() : ProbeSprite("twice", nullptr) {}
    ~SpriteLeavingTwice() override { spriteRegistry.remove(this); }
};
struct SoundLeavingTwice : Sound {
    explicit SoundLeavingTwice(const std::string& file) : Sound(file.c_str()) {}
    ~SoundLeavingTwice() override { soundRegistry.remove(this); }
};

TEST(Shutdown, ADestructorMissingItsRegistryEntryEndsTheCleanUpWithOneLine) {
    struct Case {
        const char* lastLine;  // the shutdown's last line on standard output
        std::function<void()> make;
    };
    testing::TempFolder temp;
    const std::string soundFile = temp.file("twice.wav");
    // The sound case loads this file, so the test stops here if it cannot be written, instead of
    // failing later for another reason.
    ASSERT_TRUE(testing::writeBytes(soundFile, testing::levelWav(1000, 480)));
    const Case cases[] = {
        {"Removing remaining sprites", [] { new SpriteLeavingTwice; }},
        {"Removing remaining directional images", [] { new DirectionalImageLeavingTwice; }},
        {"Removing remaining animations", [] { new AnimationLeavingTwice; }},
        {"Removing remaining images", [] { new ImageLeavingTwice; }},
        // Sounds go last, quietly, after the pictures.
        {"Removing remaining pictures", [&soundFile] { new SoundLeavingTwice(soundFile); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastLine);
        HeadlessGame g(800, 600, 16, false);
        g->onInit = [&c] {
            currentGame->OrvexGame::init();
            // Made after the base init and stored nowhere: the registry alone leads the shutdown
            // to the object.
            c.make();
        };
        g->onFrame = [] { currentGame->requestExit(); };
        coretest::RunResult r = coretest::runCaptured();
        EXPECT_EQ(r.exitCode, -1);
        // The collision fields, frame rate and closing lines of a normal end are absent, since the
        // exception leaves the clean-up at once.
        EXPECT_EQ(r.err, (std::vector<std::string>{"Game exit detected - posting quit message",
                                                   "Unhandled fatal exception during cleanup: Item "
                                                   "to delete not present in teabag."}));
        // The last line on standard output shows how far the clean-up got: each stage writes its
        // line before it deletes, so the stage that threw is the last one named.
        EXPECT_EQ(r.out.back(), c.lastLine);
    }
}

}  // namespace
}  // namespace orvex
