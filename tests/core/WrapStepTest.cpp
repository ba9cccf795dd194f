// Wrapping by whole periods: the rule angles, world views and sprite positions share.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>

#include "core/WrapStep.h"

namespace orvex {
namespace {

// One row of a wrapping table: value goes in, expected must come out. The end setting matters for
// a result equal to the period: Included keeps 1000 of 1000, Excluded turns 360 of 360 into 0.
struct WrapCase {
    const char* name;
    float value, period;
    PeriodEnd end;
    float expected;
};

template <std::size_t N>
void expectWraps(const WrapCase (&cases)[N]) {
    for (const WrapCase& c : cases) {
        // The wrap changes its argument in place, so it works on a copy of the const row.
        float value = c.value;
        // True means the value could be wrapped, not that it moved: rows already in range, such as
        // 359.9 of 360, expect it too.
        EXPECT_TRUE(wrapByWholePeriods(value, c.period, c.end)) << c.name;
        EXPECT_EQ(value, c.expected) << c.name;
    }
}

TEST(WrapStep, BringsValuesIntoOnePeriod) {
    // Values outside the range move one period at a time: -2010 goes to -1010, -10 and then 990.
    const WrapCase cases[] = {
        {"past the end", 1250, 1000, PeriodEnd::Included, 250},
        {"before the origin", -10, 1000, PeriodEnd::Included, 990},
        {"several periods back", -2010, 1000, PeriodEnd::Included, 990},
        {"on the end, kept", 1000, 1000, PeriodEnd::Included, 1000},
        {"two periods on, kept at the end", 2000, 1000, PeriodEnd::Included, 1000},
        {"on the end, a turn back to 0", 360, 360, PeriodEnd::Excluded, 0},
        {"two turns", 720, 360, PeriodEnd::Excluded, 0},
        {"a quarter turn back", -90, 360, PeriodEnd::Excluded, 270},
        {"just inside", 359.9f, 360, PeriodEnd::Excluded, 359.9f},
        {"zero", 0, 360, PeriodEnd::Excluded, 0},
        // Adding the period to a tiny negative rounds to the period itself.
        {"tiny negative, rounded onto the end", -1e-10f, 1000, PeriodEnd::Included, 1000},
        {"tiny negative, rounded onto the end and back", -1e-10f, 360, PeriodEnd::Excluded, 0},
    };
    expectWraps(cases);
}

// Repeated single-precision addition, the rule written out step by step.
float stepped(float value, float period) {
    while (value < 0) value = float(double(value) + double(period));
    while (value > period) value = float(double(value) - double(period));
    // The result lies from 0 to the period, both ends included, which matches PeriodEnd::Included.
    // The loops need steps that change the value: near 1e10 floats are 1024 apart, so taking off
    // 360 rounds back to the same number and the loop would not end.
    return value;
}

TEST(WrapStep, EveryStepIsRoundedToSinglePrecision) {
    // Many periods away each step rounds, so the result is not the exact remainder.
    struct Case {
        float value, period;
    };
    for (const Case& c : {Case{1e6f, 10.3f}, Case{-2e6f, 7.7f}, Case{7e7f, 1000.3f}}) {
        float value = c.value;
        wrapByWholePeriods(value, c.period, PeriodEnd::Included);
        EXPECT_EQ(value, stepped(c.value, c.period)) << c.value << " by " << c.period;
        const double exact = std::fmod(double(c.value), double(c.period));
        // Proves that the row can tell stepping from a plain remainder. fmod keeps the sign of the
        // value, so a negative remainder, as for -2e6, needs one period added before comparing.
        EXPECT_NE(value, float(exact < 0 ? exact + double(c.period) : exact)) << c.value;
    }
}

TEST(WrapStep, WhereAStepChangesNothingTheRemainderIsTaken) {
    // In these rows a period is less than half the gap between neighbouring floats, so stepping
    // would stand still. The remainder of 1e10 by 360 is 280, and the negative value gives 360 -
    // 280 = 80.
    const WrapCase cases[] = {
        {"far past a turn", 1e10f, 360, PeriodEnd::Excluded, float(std::fmod(1e10, 360.0))},
        {"far before a turn", -1e10f, 360, PeriodEnd::Excluded,
         float(360.0 - std::fmod(1e10, 360.0))},
        {"a whole number of periods back, kept at the end", -1099511627776.0f, 1024,
         PeriodEnd::Included, 1024},
        {"a whole number of turns back, at 0", -1099511627776.0f, 1024, PeriodEnd::Excluded, 0},
        {"far past a world", 3e15f, 1000, PeriodEnd::Included,
         float(std::fmod(double(3e15f), 1000.0))},
    };
    expectWraps(cases);
}

TEST(WrapStep, NothingToWrapIntoLeavesTheValue) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float value, period;
    };
    // A zero, negative, infinite or NaN period, or an infinite value, is refused whichever end is
    // asked for, and the value stays as it was.
    for (const Case& c : {Case{-10, 0}, Case{1250, -5}, Case{-10, inf}, Case{-10, nan},
                          Case{inf, 360}, Case{-inf, 1000}}) {
        for (PeriodEnd end : {PeriodEnd::Included, PeriodEnd::Excluded}) {
            float value = c.value;
            EXPECT_FALSE(wrapByWholePeriods(value, c.period, end)) << c.value << " by " << c.period;
            EXPECT_EQ(value, c.value) << c.value << " by " << c.period;
        }
    }
    // NaN is tested apart from the table because it does not equal itself, so EXPECT_EQ would fail
    // even on an untouched value.
    float value = nan;
    EXPECT_FALSE(wrapByWholePeriods(value, 360, PeriodEnd::Excluded));
    EXPECT_TRUE(std::isnan(value));
}

}  // namespace
}  // namespace orvex
