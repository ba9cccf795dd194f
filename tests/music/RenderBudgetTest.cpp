// What rendering a module may cost, counted in processor seconds against seconds of music.
#include "RenderBudget.h"

#include <gtest/gtest.h>

namespace npmod32 {
namespace {

struct BudgetCase {
    const char* name;
    double costPerRender, musicPerRender;
    int renders;
    int overAfter;  // renders until it is over; 0: never
};

void PrintTo(const BudgetCase& c, std::ostream* os) { *os << c.name; }

class RenderBudgetTest : public ::testing::TestWithParam<BudgetCase> {};

TEST_P(RenderBudgetTest, IsOverOnlyWhenTheMusicCostsMoreThanItPlays) {
    const BudgetCase& c = GetParam();
    RenderBudget budget;
    int over = 0;
    for (int i = 1; i <= c.renders && over == 0; ++i)
        if (!budget.spend(c.costPerRender, c.musicPerRender)) over = i;
    EXPECT_EQ(over, c.overAfter);
    EXPECT_EQ(budget.over(), c.overAfter != 0);
    if (over) {
        EXPECT_FALSE(budget.spend(0.0, 1.0)) << "once over, it stays so";
        EXPECT_GT(budget.cost(), RenderBudget::kCostPerSecond * budget.music());
        budget.reset();
        EXPECT_TRUE(budget.spend(0.0, 0.1));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Renders, RenderBudgetTest,
    ::testing::Values(
        // A normal module: a few hundredths of the time it plays, for an hour of music.
        BudgetCase{"Normal", 0.0005, 0.02, 180000, 0},
        // Just within: each window costs all but a little of what it plays.
        BudgetCase{"JustWithin", 0.0199, 0.02, 1000, 0},
        // Seven times over: over once the first window's cost passes a quarter second.
        BudgetCase{"SevenTimesOver", 0.14, 0.02, 100, 2},
        // One render of a whole second that cost two.
        BudgetCase{"OneLongRender", 2.0, 1.0, 1, 1}),
    [](const auto& param) { return param.param.name; });

}  // namespace
}  // namespace npmod32
