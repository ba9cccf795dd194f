/*
 * Checks that Angle brings degrees into one turn, keeps them as radians and reads them back, with
 * 3.14 standing in for pi throughout. Where a table of degrees is used, each row sets a fresh
 * Angle, so no rounding carries over from the row before. steppedRadians works out the stored
 * value separately, and setAngle must match it bit for bit, not just closely. Later tests build on
 * that value: direction indexes, points at a distance, and the same calls made through the
 * IAngular interface.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "optical/Angle.h"

using orvex::Angle;

namespace {

// The value setAngle must store: whole turns stepped off in single precision.
float steppedRadians(float degrees) {
    while (degrees < 0) degrees = float(double(degrees) + 360.0);
    while (degrees >= 360) degrees = float(double(degrees) - 360.0);
    // The upward loop has to come first: its rounding can land on exactly 360, which the downward
    // loop then takes to 0. Multiplying before dividing, in double, matters too, since the result
    // is compared for exact equality.
    return float(double(degrees) * double(3.14f) / double(180.0f));
}

TEST(Angle, StartsAtZero) {
    Angle a;
    EXPECT_EQ(a.getRadians(), 0.0f);
    EXPECT_EQ(a.getAngle(), 0.0f);
}

TEST(Angle, SetAngleNormalisesIntoOneTurn) {
    struct Case {
        float in;
        float expected;
    };
    // -725 climbs through -365 and -5 to 355. Just below 2^33 floats lie 512 apart, so taking off
    // 360 rounds to a step of 512; above it they lie 1024 apart and the subtraction changes
    // nothing. The negative twin mirrors the walk down to -296, and one more turn makes it 64.
    const Case cases[] = {
        {-90.0f, 270.0f},
        {720.0f, 0.0f},
        {359.9f, 359.9f},
        {360.0f, 0.0f},
        {-360.0f, 0.0f},
        {-725.0f, 355.0f},
        {1e-7f, 1e-7f},
        {45.0f, 45.0f},
        // 2^33 is the largest magnitude a step of 360 still changes; the rounding of
        // the many steps leaves it far from its exact remainder (152).
        {8589934592.0f, 296.0f},
        {-8589934592.0f, 64.0f},
    };
    for (const Case& c : cases) {
        Angle a;
        a.setAngle(c.in);
        EXPECT_NEAR(a.getAngle(), c.expected, 1e-4) << "set " << c.in;
        EXPECT_GE(a.getAngle(), 0.0f);
        EXPECT_LT(a.getAngle(), 360.0f);
        // Bit for bit what repeated single-precision stepping gives.
        EXPECT_EQ(a.getRadians(), steppedRadians(c.in)) << "set " << c.in;
    }
}

TEST(Angle, ReadsBackThroughPiOfThreeFourteen) {
    Angle a;
    a.setAngle(292.5f);
    // A hair below the half-way value before the float result is rounded back onto it.
    const double unrounded = orvex::radiansToDegrees(a.getRadians());
    EXPECT_NEAR(unrounded, 292.49998, 1e-5);
    EXPECT_LT(unrounded, 292.5);
    EXPECT_EQ(a.getAngle(), 292.5f);
    EXPECT_EQ(a.getRadians(), float(292.5 * double(3.14f) / 180.0));
    a.setAngle(359.9f);
    // 359.9f and 359.89998f name the same float, so this is an exact round trip as well.
    EXPECT_EQ(a.getAngle(), 359.89998f);
}

TEST(Angle, TinyNegativeRoundsUpToAFullTurnAndBack) {
    // -1e-10 + 360 rounds to 360 in single precision, which must step down to 0.
    Angle a;
    a.setAngle(-1e-10f);
    EXPECT_EQ(a.getAngle(), 0.0f);
}

TEST(Angle, UnsteppableValuesEndWithASaneAngle) {
    struct Case {
        float in;
        float expected;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // steppedRadians can't supply these values: at 1e10 or infinity its loops would never end. The
    // finite rows expect the true remainder instead, 280 for 1e10 and 360 - 280 = 80 for -1e10,
    // while NaN and the infinities become 0.
    const Case cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {inf, 0.0f},
        {-inf, 0.0f},
        {1e10f, float(std::fmod(1e10, 360.0))},
        {-1e10f, float(360.0 - std::fmod(1e10, 360.0))},
        {std::numeric_limits<float>::max(),
         float(std::fmod(double(std::numeric_limits<float>::max()), 360.0))},
    };
    for (const Case& c : cases) {
        Angle a;
        a.setAngle(c.in);
        EXPECT_NEAR(a.getAngle(), c.expected, 1e-3) << "set " << c.in;
        EXPECT_GE(a.getAngle(), 0.0f);
        EXPECT_LT(a.getAngle(), 360.0f);
    }
}

// 355 + 10 passes 360 and becomes 5; 5 - 10 drops below 0 and becomes 355.
TEST(Angle, RotateWrapsBothWays) {
    Angle a;
    a.setAngle(355.0f);
    a.rotate(10.0f);
    EXPECT_NEAR(a.getAngle(), 5.0f, 1e-4);
    a.rotate(-10.0f);
    EXPECT_NEAR(a.getAngle(), 355.0f, 1e-4);
}

TEST(Angle, DirectionIndex) {
    struct Case {
        float degrees;
        std::uint32_t count;
        std::uint32_t expected;
    };
    // The index is the angle divided by the width of one direction, rounded to nearest and wrapped
    // at the count. With 8 directions of 45 degrees, 350 / 45 = 7.8 rounds to 8, which wraps to 0.
    // With 30 directions of 12 degrees, 354 is exactly 29.5 and wraps to 0, but 353.99 stays at
    // 29. A count of 0 must give 0.
    const Case cases[] = {
        {0.0f, 8, 0},      {350.0f, 8, 0}, {30.0f, 8, 1},  {90.0f, 8, 2},
        {292.5f, 8, 6},  // reads back a hair below the half-way value
        {22.5f, 8, 1},   // exactly half-way goes to the higher index
        {180.0f, 0, 0},    {359.0f, 0, 0}, {6.0f, 30, 1},  {354.0f, 30, 0},
        {353.99f, 30, 29}, {5.9f, 30, 0},  {123.0f, 1, 0},
    };
    for (const Case& c : cases) {
        Angle a;
        a.setAngle(c.degrees);
        EXPECT_EQ(a.directionIndex(c.count), c.expected) << c.degrees << " of " << c.count;
    }
}

TEST(Angle, PointAtDistance) {
    struct Case {
        float degrees;
        float distance;
        float expectedX;
        float expectedY;
        float tolerance;
    };
    // Starting from (10, 20), y grows downwards, so 0 degrees takes 10 off y. The tolerances allow
    // for the short pi: at 180 degrees sin(3.14) is about 0.0016, which over a distance of 10
    // shifts x by 0.016.
    const Case cases[] = {
        {0.0f, 10.0f, 10.0f, 10.0f, 0.0f},         // straight up, exactly
        {90.0f, 1.0f, 10.9999997f, 20.0f, 1e-3f},  // right
        {180.0f, 10.0f, 10.0f, 30.0f, 2e-2f},      // down
        {270.0f, 10.0f, 0.0f, 20.0f, 1e-1f},       // left
    };
    for (const Case& c : cases) {
        Angle a;
        a.setAngle(c.degrees);
        float x = 0, y = 0;
        orvex::pointAtDistance(10.0f, 20.0f, &x, &y, c.distance, a);
        EXPECT_NEAR(x, c.expectedX, c.tolerance) << c.degrees;
        EXPECT_NEAR(y, c.expectedY, c.tolerance) << c.degrees;
    }
    // 90 degrees moves right by 0.9999997 of the distance (sin(1.57) is not quite 1).
    Angle right;
    right.setAngle(90.0f);
    float x = 0, y = 0;
    orvex::pointAtDistance(0.0f, 0.0f, &x, &y, 1.0f, right);
    EXPECT_EQ(x, 0.9999997f);
}

TEST(Angle, ConversionsUseThreeFourteen) {
    // The float 3.14f is widened on purpose: it differs from the double 3.14 by about 1e-7, far
    // more than EXPECT_DOUBLE_EQ accepts.
    EXPECT_DOUBLE_EQ(orvex::degreesToRadians(180.0f), double(3.14f));
    EXPECT_DOUBLE_EQ(orvex::radiansToDegrees(3.14f), 180.0);
}

// Forwarding: an IAngular that only supplies getAngleObject acts on the Angle it holds.
struct Heading : orvex::IAngular {
    virtual ~Heading() = default;
    Angle held;
    // Hands out a pointer into this object, so it is valid only as long as the Heading lives.
    orvex::IAngular* getAngleObject() override { return &held; }
};

TEST(Angle, IAngularForwardsToItsAngleObject) {
    Heading h;
    orvex::IAngular& turnable = h;
    // -90 is stored as 270, and the turn by 100 gives 370, hence 10. Reading h.held directly shows
    // that the call reached that Angle.
    turnable.setAngle(-90.0f);
    EXPECT_NEAR(h.held.getAngle(), 270.0f, 1e-4);
    turnable.rotate(100.0f);
    EXPECT_NEAR(turnable.getAngle(), 10.0f, 1e-4);
    EXPECT_EQ(turnable.directionIndex(4), 0u);
    EXPECT_TRUE(turnable.queryInterface("iangular"));
    EXPECT_FALSE(turnable.queryInterface("IOptical"));
}

TEST(Angle, InterfaceNamesCompareWithoutCase) {
    struct Case {
        const char* name;
        const char* interfaceName;
        bool expected;
    };
    // A name that is one letter short or one too long must fail, so a matching prefix is not
    // enough; a null name is simply no match.
    const Case cases[] = {
        {"IOptical", "IOptical", true},   {"IOPTICAL", "IOptical", true},
        {"ioptical", "IOptical", true},   {"IOptica", "IOptical", false},
        {"IOpticalX", "IOptical", false}, {"", "IOptical", false},
        {nullptr, "IOptical", false},     {"IAngular", "IOptical", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(orvex::interfaceNameIs(c.name, c.interfaceName), c.expected)
            << (c.name ? c.name : "(null)");
    }
    struct Bare : orvex::IQueryInterface {
        virtual ~Bare() = default;
    };
    Bare bare;
    EXPECT_FALSE(bare.queryInterface("IOptical"));
    // The base class says no even to its own name; a type has to override queryInterface to answer
    // yes.
    EXPECT_FALSE(bare.queryInterface("IQueryInterface"));
}

}  // namespace
