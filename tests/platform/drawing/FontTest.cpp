// Fonts: opened from files and families at a line height and style, measured as they draw,
// UTF-8 with its replacement glyphs, and every refusal with its reason.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/SoundFiles.h"
#include "support/SurfaceHelpers.h"
#include "support/TempFolder.h"
#include "support/UnusualFiles.h"

using namespace orvex::platform;
using orvex::testing::fillRaw;
using orvex::testing::makeSurface;
using orvex::testing::rawPixel;
using orvex::testing::SurfacePtr;

namespace {

// These tests open fonts through two small owning helpers, draw lines onto a surface and reduce
// each result to a comparable value: the measured box plus one flag per pixel. Rendering is then
// judged by whether one drawing equals or differs from another, so no stored reference images are
// needed. A null font pointer stands for the default font, so a failed open passed on to the
// drawing helper still draws something. The reason for a failed open is read back through
// lastErrorDetail(). The DejaVu fonts have to be installed in the folder below and be known to
// fontconfig.
const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/";
// A face of one style only, without U+FFFD: synthetic styles and the .notdef glyph.
const std::string kMathFile = kDejaVu + "DejaVuMathTeXGyre.ttf";

// Lets unique_ptr release fonts through deleteFont, whose result is dropped here. unique_ptr does
// not call its deleter for a null pointer, so a failed open needs no special handling.
struct FontDeleter {
    void operator()(Font* f) const { deleteFont(f); }
};
using FontPtr = std::unique_ptr<Font, FontDeleter>;

// Returns an empty pointer when the family is refused, with the reason left in lastErrorDetail().
// The caller owns the font, and a temporary result lives to the end of the full expression, long
// enough for a nested draw(family(...).get(), ...).
FontPtr family(const char* name, std::int32_t pixels, std::uint32_t style = 0) {
    return FontPtr(createFontFromFamily(name, pixels, style));
}
FontPtr file(const std::string& path, std::int32_t pixels, std::uint32_t style = 0) {
    return FontPtr(createFontFromFile(path.c_str(), pixels, style));
}

// A line drawn in a font at (kMargin, kMargin): the box measured for it and where its ink
// fell on the surface.
struct Drawn {
    Rect box{0, 0, 0, 0};
    std::int32_t width = 0, height = 0;
    std::vector<bool> ink;
    int inkCount = 0;
    bool inkOutsideBox = false;
    // Left and top are left out because draw() starts each box at kMargin. The ink is a flat list
    // without its row length, so only drawings made on surfaces of the same size can be compared
    // meaningfully.
    bool operator==(const Drawn& o) const {
        return box.right == o.box.right && box.bottom == o.box.bottom && ink == o.ink;
    }
};

// Keeps the text off the surface's edges, so ink that strays left of or above the box still lands
// on the surface and is noticed. At (0, 0) it would be clipped away unseen.
constexpr std::int32_t kMargin = 4;
// Raw Xrgb8888 values. kInk is what rgb(255, 255, 255) becomes in that format, and it must stay in
// step with the text colour set in draw().
constexpr std::uint32_t kBackground = 0x00203040, kInk = 0x00FFFFFF;

// Measures the text in two ways, draws it once and scans the whole surface. The default size
// leaves room for the largest font: a line of 512 pixels starting at 4 ends at 516, within 600. A
// null font selects the default.
Drawn draw(const Font* font, const std::string& text, std::int32_t w = 1400, std::int32_t h = 600) {
    Drawn d;
    SurfacePtr surface = makeSurface(w, h, PixelFormat::Xrgb8888);
    DeviceContext* dc = nullptr;
    if (!surface || surface->getDC(&dc) != kOk) {
        // ADD_FAILURE is used because the ASSERT macros need a function returning void. The caller
        // gets an empty Drawn and carries on with the test already marked as failed.
        ADD_FAILURE() << "no surface for " << text;
        return d;
    }
    fillRaw(*surface, kBackground);
    dc->selectFont(font);
    dc->setTextColor(rgb(255, 255, 255));
    // Transparent mode leaves the pixels between the strokes at kBackground, so what turns white
    // is glyph ink alone.
    dc->setBkMode(kBkTransparent);
    // Starts as an empty rectangle at the margin; measuring with kDtCalcRect moves its right and
    // bottom edges out to the text's size.
    d.box = Rect{kMargin, kMargin, kMargin, kMargin};
    EXPECT_NE(dc->drawText(text.c_str(), -1, &d.box, kDtCalcRect | kDtSingleLine), 0) << text;
    EXPECT_TRUE(getTextExtent(font, text.c_str(), &d.width, &d.height)) << text;
    // Drawing gets a copy, so the measured box stays as it was for the ink check and for later
    // comparisons.
    Rect r = d.box;
    EXPECT_NE(dc->drawText(text.c_str(), -1, &r, kDtSingleLine), 0) << text;
    surface->releaseDC(dc);
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x) {
            // Only an exact match counts as ink. A pixel blended between text and background would
            // count as bare.
            const bool inked = rawPixel(*surface, x, y) == kInk;
            d.ink.push_back(inked);
            d.inkCount += inked;
            const bool inside =
                x >= d.box.left && x < d.box.right && y >= d.box.top && y < d.box.bottom;
            d.inkOutsideBox |= inked && !inside;
        }
    return d;
}

TEST(PlatformFont, MeasuresWhatItDrawsInEveryFontSizeAndStyle) {
    // Owning a FontPtr makes a Case movable but not copyable, which is why the cases sit in a
    // plain array rather than in a vector filled from a braced list.
    struct Case {
        const char* what;
        FontPtr font;
        std::int32_t pixels;
        std::string text;
    };
    // Some literals are split after a hex escape because the escape takes in every hex digit that
    // follows: \x9F directly before e would be read as the single value 0x9FE. The sizes include
    // both ends of the accepted range, 1 and 512.
    Case cases[] = {
        {"Sans 16", family("DejaVu Sans", 16), 16, "World Y: 1234"},
        {"Serif bold 40", family("DejaVu Serif", 40, kFontBold), 40,
         "Gr\xC3\xB6\xC3\x9F"
         "e \xE2\x80\x94 \xC3\xBCn\xC3\xAF"
         "c\xC3\xB6"
         "d\xC3\xA9"},
        {"Serif italic 24", family("DejaVu Serif", 24, kFontItalic), 24, "fj\xC3\x84gy"},
        {"Sans Mono bold italic 12", family("DejaVu Sans Mono", 12, kFontBold | kFontItalic), 12,
         "x = y; // W"},
        {"synthetic bold 30", file(kMathFile, 30, kFontBold), 30, "Wave"},
        {"synthetic italic 30", file(kMathFile, 30, kFontItalic), 30, "Wave"},
        {"synthetic bold italic 30", file(kMathFile, 30, kFontBold | kFontItalic), 30, "Wave"},
        {"file at 512", file(kDejaVu + "DejaVuSans.ttf", 512), 512, "Wg"},
        {"a missing glyph and bad bytes", file(kDejaVu + "DejaVuSans.ttf", 20), 20,
         "\xF0\x9F\x98\x80 \xFF\xC0 \xE2\x82"},
        {"the smallest size", family("DejaVu Sans", 1), 1, "Wide"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.font) << lastErrorDetail();
        TextMetrics m;
        ASSERT_TRUE(getTextMetrics(c.font.get(), &m));
        // The line height is the nearest the font's sizes come to the one asked for.
        EXPECT_LE(std::abs(m.height - c.pixels), 1) << m.height;
        // Allows one pixel for rounding: with a height of 16, ascent and descent may add up to 15,
        // 16 or 17.
        EXPECT_LE(std::abs(m.ascent + m.descent - m.height), 1);
        EXPECT_GT(m.ascent, m.descent);

        const Drawn d = draw(c.font.get(), c.text);
        // The width and height come from getTextExtent and the box from drawText, so these two
        // lines hold the two ways of measuring to the same answer.
        EXPECT_EQ(d.box.right - d.box.left, d.width);
        EXPECT_EQ(d.box.bottom - d.box.top, d.height);
        // The height belongs to the font and not to the text: a line without tall letters or
        // descenders measures as high as any other.
        EXPECT_EQ(d.height, m.height);
        EXPECT_GT(d.width, 0);
        EXPECT_FALSE(d.inkOutsideBox);
        // At one pixel the strokes may be too thin to set any pixel, so ink is demanded only of
        // larger sizes.
        if (c.pixels > 1) {
            EXPECT_GT(d.inkCount, 0);
        }
    }
}

TEST(PlatformFont, LinesGrowWithTheSize) {
    // Neighbouring sizes are at least 3 apart so that heights can be required to grow strictly. If
    // a height may miss its request by one pixel, 8 gives at most 9 and 11 at least 10, while 8
    // and 10 could both give 9.
    const std::int32_t sizes[] = {4, 8, 11, 16, 23, 32, 64, 128, 256, 512};
    const std::vector<std::pair<const char*, std::function<FontPtr(std::int32_t)>>> faces = {
        {"DejaVu Sans", [](std::int32_t p) { return family("DejaVu Sans", p); }},
        {"DejaVu Serif bold", [](std::int32_t p) { return family("DejaVu Serif", p, kFontBold); }},
        {"Math TeX Gyre", [](std::int32_t p) { return file(kMathFile, p); }},
    };
    for (const auto& [name, open] : faces) {
        std::int32_t lastWidth = 0, lastHeight = 0;
        for (const std::int32_t pixels : sizes) {
            const FontPtr font = open(pixels);
            ASSERT_TRUE(font) << name << " " << pixels << ": " << lastErrorDetail();
            std::int32_t w = 0, h = 0;
            ASSERT_TRUE(getTextExtent(font.get(), "Hamburgefonstiv", &w, &h));
            EXPECT_GT(w, lastWidth) << name << " " << pixels;
            EXPECT_GT(h, lastHeight) << name << " " << pixels;
            lastWidth = w;
            lastHeight = h;
        }
    }
    // DejaVu's lines are 14 and 16 pixels high at neighbouring sizes: a line of 15 takes
    // the smaller of the two as close.
    TextMetrics m;
    // The temporary font lives until the call returns, and the metrics outlast it. Had the open
    // failed, the null pointer would measure the default font, whose height of 16 fails the check
    // below.
    ASSERT_TRUE(getTextMetrics(family("DejaVu Sans", 15, kFontBold).get(), &m));
    EXPECT_EQ(m.height, 14);
}

TEST(PlatformFont, TheDefaultIsBoldDejaVuSansWithASixteenPixelLine) {
    const FontPtr byFamily = family("DejaVu Sans", 16, kFontBold);
    // No style is passed because the file is already the bold face.
    const FontPtr byFile = file(kDejaVu + "DejaVuSans-Bold.ttf", 16);
    ASSERT_TRUE(byFamily && byFile) << lastErrorDetail();
    for (const char* text : {"World Y: 1234", "Score 0", "frame 120"}) {
        // All three drawings use the same 300 by 40 surface, as comparing their ink requires.
        const Drawn standard = draw(nullptr, text, 300, 40);
        EXPECT_EQ(draw(byFamily.get(), text, 300, 40), standard) << text;
        EXPECT_EQ(draw(byFile.get(), text, 300, 40), standard) << text;
    }
    TextMetrics m;
    ASSERT_TRUE(getTextMetrics(nullptr, &m));
    EXPECT_EQ(m.height, 16);
}

TEST(PlatformFont, AFamilyUsesItsRealFacesAndAFileItsSyntheticStyles) {
    const std::string text = "Styled Wavy";
    // The family's bold and italic are its own faces, which drawing the files shows.
    struct Pair {
        std::uint32_t style;
        const char* face;
    };
    const Pair faces[] = {{0, "DejaVuSerif.ttf"},
                          {kFontBold, "DejaVuSerif-Bold.ttf"},
                          {kFontItalic, "DejaVuSerif-Italic.ttf"},
                          {kFontBold | kFontItalic, "DejaVuSerif-BoldItalic.ttf"}};
    std::vector<Drawn> drawn;
    for (const Pair& p : faces) {
        drawn.push_back(draw(family("DejaVu Serif", 30, p.style).get(), text));
        EXPECT_EQ(drawn.back(), draw(file(kDejaVu + p.face, 30).get(), text)) << p.face;
        // A style asked of a face that has it already is not applied twice.
        EXPECT_EQ(drawn.back(), draw(file(kDejaVu + p.face, 30, p.style).get(), text)) << p.face;
    }
    // Compares each of the six pairs once. It also rules out that the matches above all came from
    // one fallback drawing, since fonts that failed to open would draw alike in the default.
    for (std::size_t i = 0; i < drawn.size(); ++i)
        for (std::size_t j = i + 1; j < drawn.size(); ++j)
            EXPECT_FALSE(drawn[i] == drawn[j]) << faces[i].face << " draws as " << faces[j].face;

    // A face of one style thickens or slants its strokes, each style its own way.
    const Drawn regular = draw(file(kMathFile, 30).get(), text);
    const Drawn bold = draw(file(kMathFile, 30, kFontBold).get(), text);
    const Drawn italic = draw(file(kMathFile, 30, kFontItalic).get(), text);
    // Synthetic bold has to add ink and also widen the line, so thicker strokes do not simply
    // crowd the old spacing. For italic only a different picture is required.
    EXPECT_GT(bold.inkCount, regular.inkCount);
    EXPECT_GT(bold.width, regular.width);
    EXPECT_FALSE(italic == regular);
    EXPECT_FALSE(italic == bold);
}

TEST(PlatformFont, TextIsUtf8AndBadBytesShowAsTheReplacementCharacter) {
    const FontPtr font = family("DejaVu Sans", 24);
    ASSERT_TRUE(font) << lastErrorDetail();
    struct Case {
        const char* what;
        std::string text, sameAs;
    };
    const std::string r = "\xEF\xBF\xBD";  // U+FFFD
    // Bytes that begin a valid sequence but break off are replaced together, and any other bad
    // byte is replaced alone. So E2 82 before z gives one replacement, and z survives. C0 can
    // never start a character, so C0 AF gives two; A0 may not follow ED, so ED A0 80 gives three;
    // 90 may not follow F4, which makes four.
    const Case cases[] = {
        {"a byte that starts nothing", "a\xFFz", "a" + r + "z"},
        {"a lone lead byte",
         "\xC3"
         "z",
         r + "z"},
        {"a sequence cut short",
         "\xE2\x82"
         "z",
         r + "z"},
        {"an overlong form", "\xC0\xAF", r + r},
        {"a surrogate", "\xED\xA0\x80", r + r + r},
        {"past U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
    };
    for (const Case& c : cases)
        EXPECT_EQ(draw(font.get(), c.text), draw(font.get(), c.sameAs)) << c.what;

    // Characters beyond ASCII are read as the characters they are, not byte by byte.
    EXPECT_FALSE(draw(font.get(),
                      "Gr\xC3\xB6\xC3\x9F"
                      "e") == draw(font.get(), "Grosse"));
    // C3 A9 is the one character U+00E9; a decoder taking each byte by itself would show two
    // replacements.
    EXPECT_FALSE(draw(font.get(), "\xC3\xA9") == draw(font.get(), r + r));
}

TEST(PlatformFont, AMissingGlyphShowsTheFontsReplacementGlyph) {
    const std::string privateUse = "\xEE\x80\x80",
                      otherPrivateUse = "\xEE\x80\x81";  // U+E000, U+E001
    const std::string replacement = "\xEF\xBF\xBD";
    const std::string plane16 = "\xF4\x8F\xBF\xBD";  // U+10FFFD, private use too

    // DejaVu Sans has U+FFFD: a character it lacks is drawn as that.
    const FontPtr sans = family("DejaVu Sans", 24);
    ASSERT_TRUE(sans) << lastErrorDetail();
    // The letters on both sides bring the glyph's advance into the comparison: a substitute of
    // another width would shift the z and change the ink.
    const Drawn sansReplacement = draw(sans.get(), "a" + replacement + "z");
    EXPECT_EQ(draw(sans.get(), "a" + privateUse + "z"), sansReplacement);
    EXPECT_EQ(draw(sans.get(), "a" + plane16 + "z"), sansReplacement);

    // Math TeX Gyre has none: every character it lacks, U+FFFD too, is its .notdef glyph.
    const FontPtr math = file(kMathFile, 24);
    ASSERT_TRUE(math) << lastErrorDetail();
    const Drawn notdef = draw(math.get(), "a" + privateUse + "z");
    EXPECT_EQ(draw(math.get(), "a" + otherPrivateUse + "z"), notdef);
    EXPECT_EQ(draw(math.get(), "a" + replacement + "z"), notdef);
    // More ink than the bare letters shows that .notdef is a visible mark. The next check tells it
    // apart from a blank gap.
    EXPECT_GT(notdef.inkCount, draw(math.get(), "az").inkCount);
    EXPECT_FALSE(notdef == draw(math.get(), "a z"));
}

TEST(PlatformFont, EveryRefusalNamesItsFileOrFamilyAndItsReason) {
    orvex::testing::TempFolder temp;
    // Both names carry font extensions, so the refusals have to come from the content.
    const std::string words = temp.file("words.ttf"), empty = temp.file("empty.otf");
    ASSERT_TRUE(
        orvex::testing::writeBytes(words, {'N', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'}));
    ASSERT_TRUE(orvex::testing::writeBytes(empty, {}));
    const std::string absent = temp.file("absent.ttf");
    const std::string sans = kDejaVu + "DejaVuSans.ttf";

    struct Case {
        std::string what;
        std::function<Font*()> open;
        std::string reason;
    };
    // These lambdas may capture by reference because the strings they use live until the end of
    // the test. Sizes 0 and 513 lie just outside the range, and a control byte in a name is
    // expected back in escaped form, a newline as \x0A.
    std::vector<Case> cases = {
        {"a missing file", [&] { return createFontFromFile(absent.c_str(), 16, 0); },
         absent + ": cannot be opened: No such file or directory"},
        {"a file of words", [&] { return createFontFromFile(words.c_str(), 16, 0); },
         words + ": not a TrueType or OpenType font"},
        {"an empty file", [&] { return createFontFromFile(empty.c_str(), 16, 0); },
         empty + ": not a TrueType or OpenType font"},
        {"no file name", [] { return createFontFromFile(nullptr, 16, 0); }, "no font file named"},
        {"an empty file name", [] { return createFontFromFile("", 16, 0); }, "no font file named"},
        {"a file at size 0", [&] { return createFontFromFile(sans.c_str(), 0, 0); },
         sans + ": font size 0 is out of range (1 to 512 pixels)"},
        {"a file at size 513", [&] { return createFontFromFile(sans.c_str(), 513, 0); },
         sans + ": font size 513 is out of range (1 to 512 pixels)"},
        {"an unknown family", [] { return createFontFromFamily("Orvex Nowhere Sans", 16, 0); },
         "Orvex Nowhere Sans: no such font family (fontconfig offers DejaVu Sans instead)"},
        {"a generic name", [] { return createFontFromFamily("serif", 16, 0); },
         "serif: no such font family (fontconfig offers DejaVu Serif instead)"},
        {"a family at size -3", [] { return createFontFromFamily("DejaVu Sans", -3, 0); },
         "DejaVu Sans: font size -3 is out of range (1 to 512 pixels)"},
        {"a family at size 100000", [] { return createFontFromFamily("DejaVu Sans", 100000, 0); },
         "DejaVu Sans: font size 100000 is out of range (1 to 512 pixels)"},
        {"no family name", [] { return createFontFromFamily(nullptr, 16, 0); },
         "no font family named"},
        {"an empty family name", [] { return createFontFromFamily("", 16, 0); },
         "no font family named"},
        {"a family name with a control byte",
         [] { return createFontFromFamily("Bad\nName", 16, 0); },
         "Bad\\x0AName: no such font family (fontconfig offers DejaVu Sans instead)"},
    };
    // Root reads any file, so a file without read permission is unreadable only to others.
    if (geteuid() != 0) {
        const std::string locked = temp.file("locked.ttf");
        std::filesystem::copy_file(sans, locked);
        std::filesystem::permissions(locked, std::filesystem::perms::none);
        // The path is captured by value because it goes out of scope with this block, while the
        // lambda runs later in the loop below.
        cases.push_back({"an unreadable file",
                         [locked] { return createFontFromFile(locked.c_str(), 16, 0); },
                         locked + ": cannot be opened: Permission denied"});
    }
    // A FIFO would block an open for good; a folder or a device is no font either.
    const orvex::testing::UnusualFiles unusual;
    // Each path is copied into its lambda, since the loop variable is gone by the time the case
    // runs.
    for (const auto& u : unusual.all())
        cases.push_back({u.label,
                         [path = u.path] { return createFontFromFile(path.c_str(), 16, 0); },
                         u.path + ": " + u.reason});

    const orvex::testing::HangGuard guard;
    for (const Case& c : cases) {
        // Some neighbouring cases expect the same reason, such as the null and the empty file
        // name. Without clearing, a refusal that set no reason would pass on the previous one's
        // text.
        clearErrorDetail();
        Font* font = c.open();
        EXPECT_EQ(font, nullptr) << c.what;
        // Does nothing useful for the expected null, but releases the font if a case opens one
        // after all.
        deleteFont(font);
        EXPECT_EQ(lastErrorDetail(), c.reason) << c.what;
    }
    // A family is told apart from its lookalikes ignoring case and spaces only.
    EXPECT_TRUE(family("dejavusans", 16));
    EXPECT_TRUE(family("DEJAVU SERIF", 16));
    EXPECT_FALSE(deleteFont(nullptr));
}

TEST(PlatformFont, AContextDrawsInTheFontSelectedUntilAnotherIs) {
    const FontPtr big = family("DejaVu Serif", 40);
    ASSERT_TRUE(big) << lastErrorDetail();
    SurfacePtr surface = makeSurface(400, 80, PixelFormat::Rgb565);
    DeviceContext* dc = nullptr;
    ASSERT_EQ(surface->getDC(&dc), kOk);
    // Captures dc by reference, so the same lambda measures through the second context once dc is
    // assigned again. drawText returns the line height, and kDtCalcRect keeps it from painting.
    auto height = [&dc] {
        Rect r{0, 0, 0, 0};
        return dc->drawText("Kept", -1, &r, kDtCalcRect | kDtSingleLine);
    };
    EXPECT_EQ(height(), 16);
    // selectFont returns the font that was selected before, with null standing for the default.
    EXPECT_EQ(dc->selectFont(big.get()), nullptr);
    EXPECT_EQ(height(), 40);
    EXPECT_EQ(dc->selectFont(nullptr), big.get());
    EXPECT_EQ(height(), 16);
    surface->releaseDC(dc);
    // A new context starts with the default font.
    ASSERT_EQ(surface->getDC(&dc), kOk);
    EXPECT_EQ(height(), 16);
    surface->releaseDC(dc);

    // Each font keeps its own lines: one line, drawn in turn in two fonts, comes out of each
    // as it did the first time.
    const Drawn inBig = draw(big.get(), "Kept"), inDefault = draw(nullptr, "Kept");
    EXPECT_FALSE(inBig == inDefault);
    // Taking turns with the same text matters: a line remembered by its text alone would come back
    // in the other font's shape.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(draw(big.get(), "Kept"), inBig);
        EXPECT_EQ(draw(nullptr, "Kept"), inDefault);
    }
}

}  // namespace
