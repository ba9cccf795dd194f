// The steps around the game's frame: the lost-surface warnings and the sprite walk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "CoreFixtures.h"
#include "core/Display.h"
#include "core/Registries.h"
#include "platform/Driver.h"
#include "platform/testing/Faults.h"
#include "platform/testing/HeadlessControls.h"

namespace orvex {
namespace {

using coretest::lines;
using coretest::ProbeSprite;
using testing::CapturedOutput;
using testing::HeadlessGame;

TEST(BeginFrame, WarnsAboutLostSurfacesInOrderEveryFrame) {
    struct Case {
        platform::Result primary, back;
        std::vector<std::string> expected;
    };
    const std::string notOkay = "Warning: IsLost status not okay.";
    const Case cases[] = {
        {platform::kOk, platform::kOk, {}},
        {platform::kErrSurfaceLost,
         platform::kErrSurfaceLost,
         {notOkay, notOkay, "Warning: Primary surface lost.",
          "Warning: Back buffer surface lost."}},
        {platform::kErrSurfaceLost, platform::kOk, {notOkay, "Warning: Primary surface lost."}},
        {platform::kOk, platform::kErrSurfaceLost, {notOkay, "Warning: Back buffer surface lost."}},
        {platform::kErrGeneric, platform::kOk, {notOkay}},  // unreadable, but not lost
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.primary << " " << c.back);
        HeadlessGame g;
        platform::faults().primaryLost = c.primary;
        platform::faults().backBufferLost = c.back;
        for (int frame = 0; frame < 2; ++frame) {
            CapturedOutput captured;
            beginFrame();
            EXPECT_EQ(lines(captured.stderrText()), c.expected);
        }
    }
}

TEST(BeginFrame, RunsTheActiveWorldAndSkipsItWhenThereIsNone) {
    HeadlessGame g;
    activeWorld = nullptr;
    beginFrame();  // a game without a world runs
    auto* world = new coretest::TestWorld;
    activeWorld = world;
    beginFrame();
    beginFrame();
    EXPECT_EQ(world->frames, 2);
}

// Without a world, every frame starts from black, so nothing a game drew in an earlier
// frame shows through; with a world, the back buffer is the world's to paint.
TEST(BeginFrame, StartsFromABlackBackBufferOnlyWhenThereIsNoWorld) {
    for (int bits : {8, 16, 32}) {
        SCOPED_TRACE(bits);
        HeadlessGame g(640, 480, bits);
        platform::Surface* back = getBackBuffer();
        ASSERT_NE(back, nullptr);
        const auto paint = [&] {
            const platform::PixelWrite write = back->write();
            for (std::int32_t y = 0; y < back->height(); ++y)
                std::fill_n(write.row(y), back->width() * bits / 8, std::uint8_t{0x5A});
        };
        const auto allBlack = [&] {
            for (std::int32_t y = 0; y < back->height(); ++y) {
                const std::uint8_t* row =
                    back->pixels() + std::size_t(y) * std::size_t(back->pitch());
                for (std::int32_t x = 0; x < back->width() * bits / 8; ++x) {
                    if (row[x] != 0) return false;
                }
            }
            return true;
        };

        paint();
        activeWorld = nullptr;
        beginFrame();
        EXPECT_TRUE(allBlack());

        paint();
        activeWorld = new coretest::TestWorld;  // draws nothing itself
        beginFrame();
        EXPECT_FALSE(allBlack());
    }
}

TEST(Keys, TheConstantsGamesUseKeepTheirKeyboardCodes) {
    // Games and scripts written against the keyboard's numbering rely on these.
    struct Case {
        std::uint8_t constant, code;
        const char* name;
    };
    const Case cases[] = {
        {keys::Escape, 1, "ESCAPE"},  {keys::W, 17, "W"},
        {keys::Return, 28, "RETURN"}, {keys::LeftControl, 29, "LCONTROL"},
        {keys::Space, 57, "SPACE"},   {keys::RightControl, 157, "RCONTROL"},
        {keys::Up, 200, "UP"},        {keys::Left, 203, "LEFT"},
        {keys::Right, 205, "RIGHT"},  {keys::Down, 208, "DOWN"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.constant, c.code) << c.name;
        EXPECT_STREQ(platform::keyNameForCode(c.constant), c.name);
    }
}

TEST(WindowTitle, IsTheStartUpTitleUntilTheGameNamesItsWindow) {
    HeadlessGame g;
    EXPECT_STREQ(platform::windowTitle(mainWindow), "ORVEX Startup");
    setWindowTitle("Rock Dodger");
    EXPECT_STREQ(platform::windowTitle(mainWindow), "Rock Dodger");
    platform::Window* other = platform::createWindow("STATIC", "x", 0, 0, 0, 0, 0);
    platform::destroyWindow(other);
    EXPECT_FALSE(platform::setWindowText(other, "gone"));
}

// The sprite walk of endFrame. Each case builds its sprites (added at the front unless
// given an order, so the registry holds them in reverse order of making) and wires their
// actions; the log says which sprites ran, in which order.
class SpriteWalk : public ::testing::Test {
protected:
    HeadlessGame g;
    std::vector<std::string> ran;

    ProbeSprite* make(const char* name, std::uint32_t order = 0) {
        return new ProbeSprite(name, &ran, order);
    }
    std::vector<std::string> walk() {
        ran.clear();
        endFrame();
        return ran;
    }
};

TEST_F(SpriteWalk, RunsActiveSpritesInRegistryOrderAndFlips) {
    make("c");
    ProbeSprite* b = make("b");
    make("a");
    make("z", 3);
    b->active = false;
    const auto flips = platform::headless::flipCount();
    EXPECT_EQ(walk(), (std::vector<std::string>{"a", "c", "z"}));
    EXPECT_EQ(platform::headless::flipCount(), flips + 1);
}

TEST_F(SpriteWalk, SurvivesDeletionsOfItselfAndOfTheSpritesAroundIt) {
    ProbeSprite* d = make("d");
    ProbeSprite* c = make("c");
    ProbeSprite* b = make("b");
    ProbeSprite* a = make("a");  // a, b, c, d
    b->onFrame = [&] {
        delete a;  // behind the walk
        delete c;  // the next one
        delete b;  // itself
    };
    EXPECT_EQ(walk(), (std::vector<std::string>{"a", "b", "d"}));
    EXPECT_EQ(spriteRegistry.getCount(), 1);
    EXPECT_EQ(spriteRegistry.first()->item, d);
}

TEST_F(SpriteWalk, DeletingEverySpriteBehindEndsTheWalk) {
    ProbeSprite* c = make("c");
    ProbeSprite* b = make("b");
    ProbeSprite* a = make("a");
    a->onFrame = [&] {
        delete b;
        delete c;
    };
    EXPECT_EQ(walk(), (std::vector<std::string>{"a"}));
    a->onFrame = [&] { spriteRegistry.deleteAll(); };
    EXPECT_EQ(walk(), (std::vector<std::string>{"a"}));
    EXPECT_EQ(spriteRegistry.getCount(), 0);
}

TEST_F(SpriteWalk, SpritesAddedAtTheBackRunNowThoseAtTheFrontNextFrame) {
    ProbeSprite* last = make("last");
    make("first");
    bool added = false;
    last->onFrame = [&] {
        if (added) return;
        added = true;
        make("front");
        make("back", 1);
    };
    EXPECT_EQ(walk(), (std::vector<std::string>{"first", "last", "back"}));
    EXPECT_EQ(walk(), (std::vector<std::string>{"front", "first", "last", "back"}));
}

TEST_F(SpriteWalk, ASpriteDeletingItsSuccessorAndAddingAtTheBackStillRunsTheNewOne) {
    ProbeSprite* b = make("b");
    ProbeSprite* a = make("a");
    a->onFrame = [&] {
        delete b;  // the last one: the walk must not stop at its place
        make("spark", 2);
    };
    EXPECT_EQ(walk(), (std::vector<std::string>{"a", "spark"}));
}

}  // namespace
}  // namespace orvex
