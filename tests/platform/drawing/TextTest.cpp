// Text: measuring one line and painting only glyph pixels inside the rectangle.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/testing/Faults.h"
#include "support/SurfaceHelpers.h"

using namespace orvex::platform;
using orvex::testing::fillRaw;
using orvex::testing::makeSurface;
using orvex::testing::rawPixel;
using orvex::testing::SurfacePtr;

namespace {

struct TextTest : ::testing::Test {
    void SetUp() override {
        surface = makeSurface(200, 60, PixelFormat::Rgb565);
        ASSERT_EQ(surface->getDC(&dc), kOk);
        dc->setTextColor(rgb(255, 255, 255));
        dc->setBkMode(kBkTransparent);
    }
    void TearDown() override {
        surface->releaseDC(dc);
        resetFaults();
    }
    Rect measure(const char* text, int x = 10, int y = 20) {
        Rect r{x, y, x, y};
        EXPECT_NE(dc->drawText(text, -1, &r, kDtCalcRect | kDtSingleLine), 0) << text;
        return r;
    }
    SurfacePtr surface;
    DeviceContext* dc = nullptr;
};

constexpr std::uint32_t kWhite = 0xFFFF, kBackground = 0x0841;

}  // namespace

TEST_F(TextTest, MeasuringGivesALineAboutSixteenPixelsHigh) {
    const Rect longer = measure("World Y: 1234");
    EXPECT_EQ(longer.left, 10);
    EXPECT_EQ(longer.top, 20);
    EXPECT_GT(longer.right, longer.left);
    EXPECT_GE(longer.bottom - longer.top, 14);
    EXPECT_LE(longer.bottom - longer.top, 18);

    const Rect shorter = measure("World");
    EXPECT_LT(shorter.right - shorter.left, longer.right - longer.left);
    EXPECT_EQ(shorter.bottom - shorter.top, longer.bottom - longer.top);

    // A count shorter than the string measures only that many characters.
    Rect counted{10, 20, 10, 20};
    ASSERT_NE(dc->drawText("World Y: 1234", 5, &counted, kDtCalcRect | kDtSingleLine), 0);
    EXPECT_EQ(counted.right, shorter.right);

    const Rect empty = measure("");
    EXPECT_EQ(empty.right, empty.left);
}

TEST_F(TextTest, DrawingPaintsGlyphsOnlyInsideTheRectangle) {
    struct Case {
        const char* what;
        Rect r;
    };
    const Case cases[] = {
        {"measured rectangle", {10, 20, 0, 0}},
        {"rectangle narrower and lower than the text", {10, 20, 25, 28}},
        {"rectangle past the surface edges", {180, 50, 400, 400}},
        {"rectangle starting left of the surface", {-8, -4, 30, 30}},
    };
    for (const Case& c : cases) {
        fillRaw(*surface, kBackground);
        Rect r = c.r;
        if (r.right == 0) r = measure("World Y", r.left, r.top);
        EXPECT_NE(dc->drawText("World Y", -1, &r, kDtSingleLine), 0) << c.what;
        int ink = 0;
        for (int y = 0; y < surface->height(); ++y)
            for (int x = 0; x < surface->width(); ++x) {
                const std::uint32_t v = rawPixel(*surface, x, y);
                const bool in = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                if (!in) {
                    ASSERT_EQ(v, kBackground) << c.what << " wrote outside at " << x << "," << y;
                }
                // Solid rendering: every pixel is either untouched or exactly the text colour.
                ASSERT_TRUE(v == kBackground || v == kWhite) << c.what;
                ink += v == kWhite;
            }
        EXPECT_GT(ink, 0) << c.what;
    }
}

// Recent lines are kept with their size and mask; a line asked for again, after others,
// through a reused buffer or in another colour, must come out as it did the first time.
TEST_F(TextTest, ALineAskedForAgainPaintsAsItFirstDid) {
    // Where a line's ink lies, and its measured box, on a cleared surface.
    struct Painted {
        Rect box;
        std::vector<bool> ink;
    };
    auto paint = [&](const char* text, ColorRef colour) {
        fillRaw(*surface, kBackground);
        Painted p{measure(text, 4, 20), {}};
        dc->setTextColor(colour);
        Rect r = p.box;
        EXPECT_NE(dc->drawText(text, -1, &r, kDtSingleLine), 0) << text;
        const std::uint32_t raw = colourToPixel(PixelFormat::Rgb565, colour);
        for (int y = 0; y < surface->height(); ++y)
            for (int x = 0; x < surface->width(); ++x) {
                const std::uint32_t v = rawPixel(*surface, x, y);
                EXPECT_TRUE(v == kBackground || v == raw) << text << " at " << x << "," << y;
                p.ink.push_back(v == raw);
            }
        return p;
    };
    auto same = [](const Painted& a, const Painted& b) {
        return a.box.right == b.box.right && a.box.bottom == b.box.bottom && a.ink == b.ink;
    };

    // Each line the first time it is seen: readout values, near neighbours of each other,
    // and lines that share a prefix or differ only in length.
    std::vector<std::string> lines;
    for (int v = 1190; v < 1230; ++v) lines.push_back(std::to_string(v));
    lines.insert(lines.end(), {"11", "111", "1111", "-1", "World Y", "World Y:", "W"});
    std::vector<Painted> first;
    for (const std::string& line : lines) first.push_back(paint(line.c_str(), rgb(255, 255, 255)));
    for (std::size_t i = 1; i < lines.size(); ++i)
        ASSERT_FALSE(same(first[i], first[i - 1])) << lines[i] << " paints as " << lines[i - 1];

    // Again, newest first (still kept) and then oldest first (long since replaced), each
    // written into one buffer as the demo's readout is, in another colour.
    char buffer[16] = {};
    const ColorRef colours[] = {rgb(0, 255, 0), rgb(255, 0, 0)};
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t k = 0; k < lines.size(); ++k) {
            const std::size_t i = pass == 0 ? lines.size() - 1 - k : k;
            std::snprintf(buffer, sizeof buffer, "%s", lines[i].c_str());
            const Painted again = paint(buffer, colours[pass]);
            EXPECT_TRUE(same(again, first[i])) << lines[i] << " pass " << pass;
        }
}

TEST_F(TextTest, FaultsFailTheirOwnCallOnly) {
    faults().drawTextMeasure = true;
    Rect r{0, 0, 0, 0};
    EXPECT_EQ(dc->drawText("x", -1, &r, kDtCalcRect | kDtSingleLine), 0);
    EXPECT_EQ(r.right, 0);
    Rect box{0, 0, 50, 20};
    EXPECT_NE(dc->drawText("x", -1, &box, kDtSingleLine), 0);

    resetFaults();
    faults().drawText = true;
    fillRaw(*surface, kBackground);
    EXPECT_NE(dc->drawText("x", -1, &r, kDtCalcRect | kDtSingleLine), 0);
    EXPECT_EQ(dc->drawText("x", -1, &r, kDtSingleLine), 0);
    EXPECT_EQ(rawPixel(*surface, 3, 8), kBackground);
    EXPECT_EQ(dc->drawText(nullptr, -1, &r, kDtSingleLine), 0);
}
