// A beginner's mistakes, each in a tiny game run by the engine's main function on the
// headless driver: the reason line that names the mistake, then the engine's own failure
// line as it always was, and the exit code.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "CoreFixtures.h"
#include "core/Display.h"
#include "core/Game.h"
#include "graphics/BitmapLoading.h"
#include "graphics/Image.h"
#include "graphics/Picture.h"
#include "graphics/TextImage.h"
#include "sprite/Sprite.h"
#include "support/BmpWriter.h"
#include "support/TempFolder.h"

namespace orvex {
namespace {

using coretest::runCaptured;
using coretest::RunResult;
using testing::HeadlessGame;
using testing::TempFolder;
using testing::TestGame;
using Lines = std::vector<std::string>;

// What a failure in init writes: its reason, then the start-up line; nothing follows.
Lines failsInInit(const std::string& reason, const std::string& message) {
    // The callers compare standard error for equality, so these two lines are the whole of it: a
    // start-up failure that still went on to the shutdown's or the frame rate's lines would fail
    // the case.
    return {reason, "Unhandled fatal exception during startup: " + message};
}

// What a failure in the first frame writes: its reason and the loop's line, then the
// usual end of a run without a whole frame.
Lines failsInFirstFrame(const std::string& reason, const std::string& message) {
    // The collision line comes from the automatic destruction at shutdown, which still runs after
    // a frame has thrown. The rate is 0 because the frame that failed is not counted.
    return {reason, "Unhandled fatal exception: " + message, "Sprite collision fields removed.",
            "Calculated average framerate as: 0fps", "Main function returning"};
}

// The engine's own words are the same whatever is wrong with the image, so only the reason line
// tells the drawing mistakes apart.
const std::string kPaint = "Unable to paint image (probably a sprite)";

// A 64x32 BMP sheet of two 32x32 frames, as a game's own file.
std::string writeSheet(const TempFolder& folder) {
    testing::BmpImage sheet;
    sheet.width = 64;
    sheet.height = 32;
    // 64 * 32 gives 2048 entries, one for each pixel. One colour is enough, since the expected
    // lines mention only the sheet's size.
    sheet.pixels.assign(64 * 32, 0x00336699);
    return folder.write("sheet.bmp", testing::encodeBmp(sheet));
}

// The functions run in the order of the fields: init from the game's init, frame inside the first
// frame, expected after the run is over. They share the test's locals by reference, so the image
// that init makes is the one that frame draws.
struct Misuse {
    const char* name;
    std::function<void(TestGame&)> init;  // the game's own init
    std::function<void()> frame;          // its frame; none: the first frame ends the game
    // The lines on standard error, known once the game has run (a text's measured size
    // depends on the font).
    std::function<Lines()> expected;
};

TEST(Misuse, EachMistakeWritesOneReasonLineBeforeTheEnginesFailureLine) {
    TempFolder folder;
    const std::string sheetFile = writeSheet(folder);
    // Set by a case's init and drawn by its frame. The test never deletes it: what is left over
    // belongs to the engine's shutdown, so the pointer must not be used once the run has ended.
    Image* image = nullptr;
    std::string measured;  // the size a text image measured, before the engine deletes it
    // The qualified name calls the base class's init directly. A plain init() would be dispatched
    // to the game's own init, the very one whose hook is running.
    const auto baseInit = [](TestGame& game) { game.OrvexGame::init(); };
    const auto drawTheImage = [&] { drawImage(image, 10, 10, 0, false, false); };
    const auto drawTheText = [&] {
        // Measured before the draw, because the draw is expected to throw and nothing after it
        // would run.
        measured = std::to_string(image->getWidth()) + "x" + std::to_string(image->getHeight());
        drawTheImage();
    };

    const Misuse cases[] = {
        {"an image cut outside its empty picture",
         [&](TestGame& game) {
             baseInit(game);
             // The last four numbers are left, top, right and bottom edges. Right 64 passes the
             // picture's width of 32 while bottom 16 stays within its height, so one edge alone is
             // enough for the refusal.
             image = new Image(new Picture(32, 32), 0, 0, 64, 16);
         },
         drawTheImage,
         [] {
             return failsInFirstFrame(
                 "drawImage: image (0, 0, 64, 16) reaches outside its 32x32 picture", kPaint);
         }},
        {"the second frame of a loaded sheet given as x, y, width, height",
         [&](TestGame& game) {
             baseInit(game);
             // x 32 and width 16 where the left and right edges go
             image = new Image(new Picture(sheetFile.c_str()), 32, 0, 16, 32);
         },
         [&] { drawImage(image, 100, 100, 0, false, false); },
         [&] {
             // Left 32 and right 16 both lie within the 64 columns, but they make a width of -16,
             // so the reason speaks of the order of the edges and not of their reach. The second
             // frame would be 32, 0, 64, 32.
             return failsInFirstFrame("drawImage: image (32, 0, 16, 32) of its picture \"" +
                                          sheetFile +
                                          "\" (64x32) is inside out: right and bottom are "
                                          "edges, not a width and height",
                                      kPaint);
         }},
        {"a sprite whose image reaches past its loaded picture",
         [&](TestGame& game) {
             baseInit(game);
             // Nothing keeps the pointer, and the case has no frame of its own: the engine draws
             // the sprite in the first frame, so it fails there even though the hook has already
             // asked to exit. Right edge 96 is past the sheet's 64.
             new Sprite(new Image(new Picture(sheetFile.c_str()), 32, 0, 96, 32), 10.0f, 10.0f, 0);
         },
         nullptr,
         [&] {
             return failsInFirstFrame(
                 "drawImage: image (32, 0, 96, 32) reaches outside its "
                 "picture \"" +
                     sheetFile + "\" (64x32)",
                 kPaint);
         }},
        {"a text too long for its canvas",
         [&](TestGame& game) {
             baseInit(game);
             image = new TextImage(new Picture(40, 16), 0, 0, "Score: 1234567890");
         },
         drawTheText,
         [&] {
             return failsInFirstFrame("drawImage: text \"Score: 1234567890\" measures " + measured +
                                          " at (0, 0) and does not fit its 40x16 picture",
                                      kPaint);
         }},
        {"a text placed past the edge of its canvas",
         [&](TestGame& game) {
             baseInit(game);
             // Starting at 190 leaves 10 of the 200 columns, so this short text fails by its
             // position where the one above fails by its length.
             image = new TextImage(new Picture(200, 40), 190, 0, "Hi");
         },
         drawTheText,
         [&] {
             return failsInFirstFrame("drawImage: text \"Hi\" measures " + measured +
                                          " at (190, 0) and does not fit its 200x40 picture",
                                      kPaint);
         }},
        {"no image at all", baseInit, [] { drawImage(nullptr, 0, 0, 0, false, false); },
         [] { return failsInFirstFrame("drawImage: no image (a null pointer)", kPaint); }},
        {"an image whose picture was deleted",
         [&](TestGame& game) {
             baseInit(game);
             auto* picture = new Picture(32, 32);
             image = new Image(picture, 0, 0, 16, 16);
             // The image outlives its picture here. The draw has to notice that and give the
             // reason, not read the freed picture.
             delete picture;
         },
         drawTheImage,
         [] {
             return failsInFirstFrame(
                 "drawImage: image (0, 0, 16, 16) has no picture (none "
                 "was given, or it has been deleted)",
                 kPaint);
         }},
        {"a game's own standard exception, in a frame", baseInit,
         [] { throw std::runtime_error("the level file is empty"); },
         [] {
             // The exception's own text already names the mistake, so no reason line comes before
             // it and failsInFirstFrame does not fit. The closing lines are the same.
             return Lines{"Unhandled fatal exception: the level file is empty",
                          "Sprite collision fields removed.",
                          "Calculated average framerate as: 0fps", "Main function returning"};
         }},
        {"a game's own exception of another type, in init",
         [&](TestGame& game) {
             baseInit(game);
             // An int has no what() to quote, so the engine can only write a general message.
             throw 42;
         },
         nullptr,
         [] {
             return Lines{
                 "Unhandled fatal exception during startup: an exception of a type the "
                 "engine does not know"};
         }},
        {"a game's init that never calls the base init", [](TestGame&) {}, nullptr,
         [] {
             // Start-up itself does not notice the missing call. The failure comes in the loop,
             // when the keyboard is read, so the ending is that of a first frame and not of init.
             return failsInFirstFrame(
                 "reading the keyboard before frame(): call OrvexGame::init() first",
                 "DirectInput Failure: Unable to get state of keyboard device");
         }},
        {"drawing before the base init",
         [&](TestGame& game) {
             image = new Image(new Picture(32, 32), 0, 0, 32, 32);
             // The image covers its picture exactly, so the only mistake is the moment of the
             // call. The draw throws, and the base init below is not reached.
             drawTheImage();
             baseInit(game);
         },
         nullptr, [] { return failsInInit("drawImage: call OrvexGame::init() first", kPaint); }},
        {"the palette before the base init",
         [&](TestGame& game) {
             setPaletteFromBitmap(sheetFile.c_str());
             baseInit(game);
         },
         nullptr,
         [&] {
             return failsInInit(
                 "setPaletteFromBitmap(\"" + sheetFile + "\"): call OrvexGame::init() first",
                 "Unable to set palette from bitmap image.");
         }},
        {"the screen mode after the base init",
         [&](TestGame& game) {
             // This early call is accepted, and the refusal of the later one quotes its
             // 800x600x16. The values differ from the 640, 480, 8 given to HeadlessGame below, so
             // the quoted mode can only come from here.
             setScreenMode(800, 600, 16);
             baseInit(game);
             setScreenMode(1024, 768, 32);
         },
         nullptr,
         [] {
             return failsInInit(
                 "setScreenMode(1024, 768, 32): must be called before "
                 "OrvexGame::init() (the display is 800x600x16)",
                 "Unable to set the screen mode");
         }},
        {"the base init twice",
         [&](TestGame& game) {
             baseInit(game);
             baseInit(game);
         },
         nullptr,
         [] {
             return failsInInit(
                 "OrvexGame::init(): called a second time (the base init runs "
                 "once, from the game's own init)",
                 "Unable to create the primary surface");
         }},
    };
    for (const Misuse& c : cases) {
        SCOPED_TRACE(c.name);
        // The last case's image may have been deleted by its shutdown, so no case may start with
        // the old pointer.
        image = nullptr;
        measured.clear();
        // The false leaves the game without its base init, so that each case decides when it runs,
        // twice or not at all. The game is gone at the end of each turn, before the next one is
        // made.
        HeadlessGame g(640, 480, 8, false);
        g->onInit = [&] { c.init(*g); };
        g->onFrame = [&] {
            // A case whose frame throws never reaches requestExit. One without a frame asks to
            // exit at once, and any failure must then come from the engine's own part of that
            // frame.
            if (c.frame) c.frame();
            g->requestExit();
        };
        const RunResult r = runCaptured();
        EXPECT_EQ(r.exitCode, -1);
        // Called only now, since a text's expected line contains the size stored during the run.
        // Comparing the whole list also proves that there is just one reason line.
        EXPECT_EQ(r.err, c.expected());
    }
}

// Escapes a line for the death tests' extended regular expressions.
std::string literally(const std::string& text) {
    std::string pattern;
    for (char ch : text) {
        // The backslash is in the list too, so it is escaped like the rest: "(a game" becomes "\(a
        // game".
        if (std::string("\\^$.|?*+()[]{}").find(ch) != std::string::npos) pattern += '\\';
        pattern += ch;
    }
    return pattern;
}

// A second game object would take over the first one's display and window: start-up ends
// there, as the constructor's other failures end it, with one line and exit code 1.
TEST(MisuseDeathTest, ASecondGameObjectEndsStartUpWithOneLine) {
    struct Case {
        const char* name;
        std::function<void()> program;
    };
    const Case cases[] = {
        {"two static instances, both made before main",
         [] {
             // A static local is constructed when control reaches it, so both are made in this
             // order inside the death test's child process, and no main function has to run.
             static TestGame first;
             static TestGame second;
         }},
        {"a second one made by the first one's init",
         [] {
             static TestGame game;
             // The constructor is expected to end the process, so nothing has to own or delete the
             // object.
             game.onInit = [] { new TestGame; };
             runMain();
         }},
    };
    const std::string line =
        "Unable to start the engine: a second game object was constructed (a game defines "
        "exactly one instance of its game class)";
    // In this style the child runs the test program afresh instead of going on from a fork, so it
    // does not inherit a game object or other state from tests that ran earlier.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // exit(0) is reached only if the second object was accepted, and its code then fails the
        // check for 1. The anchors ^ and \n$ make the pattern cover all of standard error, so an
        // extra line fails too.
        EXPECT_EXIT(
            {
                testing::useHeadlessDriver();
                c.program();
                std::exit(0);
            },
            ::testing::ExitedWithCode(1), "^" + literally(line) + "\n$");
    }
}

}  // namespace
}  // namespace orvex
