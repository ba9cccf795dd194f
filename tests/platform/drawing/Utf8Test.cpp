// Reading text as UTF-8: well-formed text decodes to its code points, and each maximal
// ill-formed subsequence becomes one U+FFFD without swallowing the bytes after it.
#include <gtest/gtest.h>

#include <string>

#include "platform/drawing/Utf8.h"

using orvex::platform::decodeUtf8;
using orvex::platform::encodeUtf8;

namespace {

// Checks the UTF-8 decoder against a table of well-formed and broken byte sequences, then checks
// that encoding the decoded text gives the same bytes back. R is the replacement character
// expected for each ill-formed part.
constexpr char32_t R = 0xFFFD;

TEST(Utf8, DecodesEachSequenceOrReplacesEachIllFormedPart) {
    struct Case {
        const char* what;
        std::string bytes;
        std::u32string codePoints;
    };
    // The number of R's shows where each ill-formed part ends. In E2 82 C3 B6, E2 82 is a valid
    // start, so it becomes one R and C3 B6 still decodes. In E0 80 AF, 80 may not follow E0, so
    // each byte gets its own R.
    const Case cases[] = {
        {"ASCII", "Az 09", U"Az 09"},
        {"two, three and four bytes", "\xC3\xB6\xE2\x80\x94\xF0\x9F\x98\x80",
         U"\u00F6\u2014\U0001F600"},
        {"the edges of each length",
         "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80"
         "\xF4\x8F\xBF\xBF",
         U"\u007F\u0080\u07FF\u0800\uFFFF\U00010000\U0010FFFF"},
        {"a lone continuation byte", "a\x80z", {U'a', R, U'z'}},
        {"bytes that never start a sequence", "\xC0\xC1\xF5\xFF", {R, R, R, R}},
        {"an overlong two-byte form", "\xC0\xAF", {R, R}},
        {"an overlong three-byte form", "\xE0\x80\xAF", {R, R, R}},
        {"a surrogate", "\xED\xA0\x80", {R, R, R}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"a three-byte sequence cut short by its end", "x\xE2\x82", {U'x', R}},
        {"a four-byte sequence cut short by ASCII", "\xF0\x9F\x98z", {R, U'z'}},
        {"a sequence cut short by another lead", "\xE2\x82\xC3\xB6", {R, U'\u00F6'}},
        {"a lead at the very end", "ok\xC3", {U'o', U'k', R}},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeUtf8(c.bytes), c.codePoints) << c.what;
}

TEST(Utf8, EncodingGivesBackTheBytesOfWellFormedText) {
    // The literal is split after some escapes because a hex escape takes in every hex digit that
    // follows: "\x9F" joined to "e" would read as one escape.
    const std::string text =
        "Gr\xC3\xB6\xC3\x9F"
        "e \xE2\x80\x94 \xC3\xBCn\xC3\xAF"
        "c\xC3\xB6"
        "d\xC3\xA9 \xF0\x9F\x98\x80"
        "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF4\x8F\xBF\xBF";
    EXPECT_EQ(encodeUtf8(decodeUtf8(text)), text);
    EXPECT_EQ(encodeUtf8({R}), "\xEF\xBF\xBD");
}

}  // namespace
