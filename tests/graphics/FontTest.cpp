// Fonts for games: found like any asset, measured as text images paint them, and a font
// that cannot be opened is named with its reason before the game ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Exception.h"
#include "graphics/Font.h"
#include "graphics/Picture.h"
#include "graphics/TextImage.h"
#include "support/HeadlessGame.h"
#include "support/Pixels.h"
#include "support/SoundFiles.h"
#include "support/TempFolder.h"
#include "support/ThrownMessage.h"

namespace orvex {
namespace {

using namespace orvex::testing;
using platform::Rect;

// Tests open or copy the font at this path, so DejaVu Sans must be installed there. Being
// absolute, it still resolves after a test has changed the working directory.
const std::string kSansFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The colour is first converted to the surface's own raw format, so the comparison is exact: a
// blended edge pixel of a letter counts only if it lands on the same raw value. The right and
// bottom of area are exclusive.
int countColour(Picture& picture, const Rect& area, platform::ColorRef colour) {
    const std::uint32_t raw = platform::colourToPixel(picture.getSurface()->format(), colour);
    int n = 0;
    for (std::int32_t y = area.top; y < area.bottom; ++y)
        for (std::int32_t x = area.left; x < area.right; ++x)
            n += rawPixel(*picture.getSurface(), x, y) == raw;
    return n;
}

TEST(Font, ABadFontIsNamedWithItsReasonAndRefused) {
    TempFolder temp;
    const std::string words = temp.file("words.ttf");
    // The file exists and can be read, so its refusal has to come from its content and not from
    // the search for it.
    ASSERT_TRUE(writeBytes(words, {'w', 'o', 'r', 'd', 's'}));
    struct Case {
        const char* what;
        std::function<void()> open;
        std::vector<std::string> said;  // each in the one reason line
    };
    // Each font is built inside its lambda, so the constructor throws within thrownMessage. The
    // two size cases name a font that exists, leaving the size as the one thing wrong: 600 lies
    // above the range and 0 just below it.
    const std::vector<Case> cases = {
        {"a file that is not there",
         [] { Font f(FontFile{"no-such-font.ttf"}, 16); },
         {"no-such-font.ttf: not found (looked in "}},
        {"a file of words",
         [&] { Font f(FontFile{words.c_str()}, 16); },
         {words, "not a TrueType or OpenType font"}},
        {"a folder",
         [&] { Font f(FontFile{temp.path().c_str()}, 16); },
         {temp.path(), "a folder, not a file"}},
        {"no file name", [] { Font f(FontFile{nullptr}, 16); }, {"no font file named"}},
        {"a file at a size too large",
         [] { Font f(FontFile{kSansFile.c_str()}, 600); },
         {kSansFile, "font size 600 is out of range (1 to 512 pixels)"}},
        {"an unknown family",
         [] { Font f(FontFamily{"Orvex Nowhere Serif"}, 16); },
         {"Orvex Nowhere Serif: no such font family (fontconfig offers "}},
        {"a family at size 0",
         [] { Font f(FontFamily{"DejaVu Serif"}, 0, FontStyle::Bold); },
         {"DejaVu Serif: font size 0 is out of range (1 to 512 pixels)"}},
    };
    HeadlessGame game;
    for (const Case& c : cases) {
        // A new capture for each case keeps the newline count below to that case's output.
        CapturedOutput output;
        // The exception's text is the same for every cause; what tells the causes apart is the
        // line on stderr.
        EXPECT_EQ(thrownMessage(c.open), "Unable to load font") << c.what;
        const std::string line = output.stderrText();
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << c.what << ": " << line;
        for (const std::string& s : c.said)
            EXPECT_NE(line.find(s), std::string::npos) << c.what << ": " << line;
    }
}

TEST(Font, AGameWhoseFontWillNotLoadEndsWithMinusOne) {
    // The last argument leaves the game uninitialised, so that startup, and the failure in it,
    // happens inside runMain.
    HeadlessGame game(800, 600, 16, false);
    game->onInit = [&] {
        // The qualified name calls OrvexGame's own init directly, without virtual dispatch.
        game->OrvexGame::init();
        // The constructor throws, so new gives the storage back itself and there is no pointer to
        // delete.
        new Font(FontFamily{"Orvex Nowhere Serif"}, 24);
    };
    CapturedOutput output;
    EXPECT_EQ(runMain(), -1);
    const std::string err = output.stderrText();
    EXPECT_NE(err.find("Orvex Nowhere Serif: no such font family"), std::string::npos) << err;
    // The font's reason and the exception's message reach stderr separately; this line holds just
    // the general message, so both are needed to learn which font failed.
    EXPECT_NE(err.find("Unhandled fatal exception during startup: Unable to load font\n"),
              std::string::npos)
        << err;
}

TEST(Font, AFileIsFoundLikeAnyAsset) {
    TempFolder temp;
    std::filesystem::copy_file(kSansFile, temp.file("Copied.ttf"));
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    // The working directory belongs to the whole process. The block below uses EXPECT and not
    // ASSERT, so a failed comparison still reaches the chdir back and later tests start where they
    // should.
    ASSERT_EQ(chdir(temp.path().c_str()), 0);
    {
        HeadlessGame game;
        // A bare file name can be found here through the working directory, where the copy lies;
        // equal measures then show that it is the same font as the installed one.
        const Font copied(FontFile{"Copied.ttf"}, 20);
        const Font installed(FontFile{kSansFile.c_str()}, 20);
        EXPECT_EQ(copied.measure("Found").width, installed.measure("Found").width);
        EXPECT_EQ(copied.lineHeight(), installed.lineHeight());
    }
    ASSERT_EQ(chdir(previous), 0);
}

// A text image's box is its font's measure of the text, and the shadow's offset beside it.
TEST(Font, TextImagesAreTheSizeTheirFontMeasures) {
    HeadlessGame game(800, 600, 16);
    const Font title(FontFamily{"DejaVu Serif"}, 48, FontStyle::Bold);
    const Font small(FontFile{kSansFile.c_str()}, 11, FontStyle::Italic);
    // The literal is UTF-8 and is split where a letter from a to f follows a byte: a hex escape
    // takes in every hex digit after it, so \x9F followed directly by e would be read as one
    // oversized escape.
    const char* text =
        "Gr\xC3\xB6\xC3\x9F"
        "e \xE2\x80\x94 \xC3\xBCn\xC3\xAF"
        "c\xC3\xB6"
        "d\xC3\xA9";
    Picture picture(700, 200);
    picture.setTransparentColour(0, 0, 0);
    for (const Font* font : {&title, &small, &Font::standard()}) {
        const TextSize size = font->measure(text);
        EXPECT_EQ(size.height, font->lineHeight());
        // Ascent and descent may each be rounded to whole pixels, hence the tolerance of one.
        EXPECT_NEAR(font->ascent() + font->descent(), font->lineHeight(), 1);
        // A null font stands for the standard one, so the third round checks that path against
        // Font::standard()'s own measure.
        TextImage shadowed(&picture, 20, 30, text, font == &Font::standard() ? nullptr : font);
        shadowed.textColour = platform::rgb(0, 255, 0);
        shadowed.repaint();
        // The shadow adds 5 pixels to the right and below: with the standard font's line height of
        // 16 the box is 21 high.
        EXPECT_EQ(shadowed.rect->right - shadowed.rect->left, size.width + 5);
        EXPECT_EQ(shadowed.rect->bottom - shadowed.rect->top, size.height + 5);
        // The letters in their colour, over their shadow, on the transparent colour.
        const Rect box{shadowed.rect->left, shadowed.rect->top, shadowed.rect->right,
                       shadowed.rect->bottom};
        EXPECT_GT(countColour(picture, box, platform::rgb(0, 255, 0)), 0);
        EXPECT_GT(countColour(picture, box, 0x00111111), 0);
        EXPECT_GT(countColour(picture, box, 0), 0);
    }
    EXPECT_EQ(Font::standard().lineHeight(), 16);
    EXPECT_GT(title.measure(text).width, Font::standard().measure(text).width);
    EXPECT_LT(small.measure(text).width, Font::standard().measure(text).width);
    EXPECT_EQ(Font::standard().measure(nullptr).width, 0);
}

// What a text image shows in a font is what Picture::drawTextBox paints in it, and a font
// set later (even one opened where a deleted one lived) is painted at the next setText.
TEST(Font, ATextImageShowsItsFontAndRepaintsWhenItChanges) {
    HeadlessGame game(800, 600, 32);
    Picture shown(400, 100), expected(400, 100);
    // Each step paints over the last in both pictures; nothing else touches them, so only
    // the font can make the image repaint.
    auto expectPainted = [&](const Font* font, const TextImage& image, const char* what) {
        // The box starts as a point at the image's position, and drawTextBox moves its right and
        // bottom edges out to fit the text.
        Rect box{10, 10, 10, 10};
        expected.drawTextBox("Score 120", &box, true, 0x00FFFFFF, nullptr, true, 5, font);
        EXPECT_EQ(image.rect->right, box.right) << what;
        EXPECT_EQ(image.rect->bottom, box.bottom) << what;
        // Whole surfaces are compared, so both must start from the same fill and go through the
        // same steps; pixels left from an earlier step have to match too.
        EXPECT_EQ(rawPixels(*shown.getSurface()), rawPixels(*expected.getSurface())) << what;
    };
    char buffer[16] = "Score 120";
    fillRaw(*shown.getSurface(), 0);
    fillRaw(*expected.getSurface(), 0);
    // One slot, so that the second font lives exactly where the first did.
    std::optional<Font> slot;
    slot.emplace(FontFamily{"DejaVu Serif"}, 20);
    TextImage image(&shown, 10, 10, buffer, &*slot);
    expectPainted(&*slot, image, "the font it was made with");

    // Between reset and emplace the image points at a destroyed font, so nothing may paint here.
    // Afterwards its pointer has the same value as before and the text is unchanged too, so
    // comparing addresses would not reveal the new font.
    slot.reset();
    slot.emplace(FontFamily{"DejaVu Sans Mono"}, 30, FontStyle::Bold);
    image.setText(buffer);
    expectPainted(&*slot, image, "a font opened where the first was deleted");

    image.font = nullptr;
    image.setText(buffer);
    expectPainted(nullptr, image, "the standard font");
}

TEST(Font, DrawingInAFontLeavesALentContextsFontAsItWas) {
    HeadlessGame game(800, 600, 16);
    // The sizes 12 and 30 give different line heights, so the height of a drawn rectangle tells
    // which font was used.
    const Font lent(FontFamily{"DejaVu Sans Mono"}, 12), given(FontFamily{"DejaVu Serif"}, 30);
    Picture picture(300, 60);
    platform::DeviceContext* dc = nullptr;
    ASSERT_EQ(picture.getSurface()->getDC(&dc), platform::kOk);
    dc->selectFont(lent.handle());
    Rect r{0, 0, 0, 0};
    picture.drawText("Hi", &r, true, 0x00FFFFFF, dc, &given);
    EXPECT_EQ(r.bottom, given.lineHeight());
    Rect box{0, 0, 0, 0};
    picture.drawTextBox("Hi", &box, true, 0x00FFFFFF, dc, true, 5, &given);
    EXPECT_EQ(box.bottom, given.lineHeight() + 5);
    // Without a font, the text is drawn in the lent context's own.
    Rect own{0, 0, 0, 0};
    picture.drawText("Hi", &own, true, 0x00FFFFFF, dc);
    EXPECT_EQ(own.bottom, lent.lineHeight());
    // selectFont returns the font selected until now, which shows that both draws put the lent one
    // back. Selecting null also takes it out of the context before the release.
    EXPECT_EQ(dc->selectFont(nullptr), lent.handle());
    EXPECT_EQ(picture.getSurface()->releaseDC(dc), platform::kOk);
}

}  // namespace
}  // namespace orvex
