// The plug-in's reading of its creation text.
#include <gtest/gtest.h>

#include <ostream>

#include "ParamText.h"

namespace {

// Feeds creation texts to parseParamText and checks the loop setting it returns. The texts are
// names and values in turn, separated by bars; a case pairs one with the expected result, and a
// null text is allowed, so the printing code replaces it before streaming.
struct ParamCase {
    const char* text;
    bool loop;
};

void PrintTo(const ParamCase& c, std::ostream* os) {
    *os << '"' << (c.text ? c.text : "(null)") << "\" -> " << (c.loop ? "loop" : "once");
}

class ParamTextTest : public ::testing::TestWithParam<ParamCase> {};

TEST_P(ParamTextTest, ReadsLoopAndToleratesTheRest) {
    EXPECT_EQ(npmod32::parseParamText(GetParam().text).loop, GetParam().loop)
        << (GetParam().text ? GetParam().text : "(null)");
}

// Later values win, but only recognised ones: "loop|on|loop|OFF" ends false, while
// "loop|on|loop|maybe" keeps the earlier true. Without a recognised value the result is false.
INSTANTIATE_TEST_SUITE_P(Cases, ParamTextTest,
                         ::testing::Values(ParamCase{"hidden|true|controls|none|loop|true", true},
                                           ParamCase{"loop|false", false},
                                           ParamCase{"LOOP|Yes", true}, ParamCase{"loop|On", true},
                                           ParamCase{"loop|on|loop|OFF", false},
                                           ParamCase{"loop|on|loop|maybe", true},
                                           ParamCase{"unknown|thing|loop|1", true},
                                           ParamCase{"loop|true|loop|false", false},
                                           ParamCase{"loop|maybe", false}, ParamCase{"loop", false},
                                           ParamCase{"loop|", false}, ParamCase{"|||", false},
                                           ParamCase{"", false}, ParamCase{nullptr, false}));

}  // namespace
