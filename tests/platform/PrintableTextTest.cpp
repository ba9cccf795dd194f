// What error lines may echo of outside text: printable ASCII as it is, every other byte
// escaped, long values cut with their length.
#include <gtest/gtest.h>

#include <string>

#include "platform/PrintableText.h"

namespace orvex::platform {
namespace {

TEST(PrintableText, EscapesWhatATerminalWouldActOnAndCutsLongValues) {
    struct Case {
        std::string text;
        std::size_t limit;
        std::string shown;
    };
    const Case cases[] = {
        {"PX.mod", 100, "PX.mod"},
        {"", 100, ""},
        {"a b~", 100, "a b~"},
        {"\x1B[31mred", 100, "\\x1B[31mred"},
        {std::string("nul\0byte", 8), 100, "nul\\x00byte"},
        {"tab\tcr\rlf\n\x7F", 100, "tab\\x09cr\\x0Dlf\\x0A\\x7F"},
        {"back\\slash", 100, "back\\\\slash"},
        {"caf\xC3\xA9", 100, "caf\\xC3\\xA9"},  // UTF-8 too: only ASCII goes out raw
        {"abcdef", 6, "abcdef"},
        {"abcdefg", 6, "abcdef... (7 bytes)"},
        {std::string(1000000, '\x01'), 2, "\\x01\\x01... (1000000 bytes)"},
    };
    for (const Case& c : cases) EXPECT_EQ(printable(c.text, c.limit), c.shown) << c.shown;
}

}  // namespace
}  // namespace orvex::platform
