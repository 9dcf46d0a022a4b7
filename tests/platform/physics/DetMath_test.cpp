/*
 * Compares DetMath's sine, cosine and arctangent with the system's maths library, then with fixed
 * values at the boundaries. Sweeps cover the ordinary range, and short tables cover quadrant
 * edges, signed zeros and infinities. The tolerances are a few units in the last place, so a small
 * loss of precision already fails.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/physics/DetMath.h"

using platform::DetMath;

TEST(DetMath, SinCosAgreeWithTheSystemToAFewUlpsOverTheAnglesOfPlay) {
    // A sweep of angles a shot can produce (aim steps, deflections, spin
    // turns), plus the quadrant boundaries where the reduction switches.
    for (int i = -20000; i <= 20000; ++i) {
        // Reaches about 45.87 radians either way, some 7.3 turns, in steps of about 0.0023.
        const double x = i * 0.000314159 * 7.3;
        const double s = DetMath::sin(x), c = DetMath::cos(x);
        // The bound is relative, but near a zero of the function it stops shrinking at 2.3e-19
        // plus 1e-19.
        EXPECT_LE(std::fabs(s - std::sin(x)), 2.3e-16 * std::max(1e-3, std::fabs(std::sin(x))) + 1e-19) << x;
        EXPECT_LE(std::fabs(c - std::cos(x)), 2.3e-16 * std::max(1e-3, std::fabs(std::cos(x))) + 1e-19) << x;
    }
    struct Case { double x, sin, cos; };
    // The double nearest to half of pi falls about 6.1e-17 short of it, so the cosine there is
    // that remainder, not zero.
    const Case cases[] = {{0, 0, 1}, {DetMath::PI / 2, 1, 6.123233995736766e-17}, {DetMath::PI, 1.2246467991473532e-16, -1},
                          {-DetMath::PI / 2, -1, 6.123233995736766e-17}};
    for (const Case& c : cases) {
        EXPECT_NEAR(DetMath::sin(c.x), c.sin, 1e-16) << c.x;
        EXPECT_NEAR(DetMath::cos(c.x), c.cos, 1e-16) << c.x;
    }
    EXPECT_TRUE(std::isnan(DetMath::sin(std::numeric_limits<double>::infinity())));
    EXPECT_TRUE(std::isnan(DetMath::cos(std::nan(""))));
}

TEST(DetMath, Atan2CoversEveryQuadrantAndTheSpecialValues) {
    for (int i = 0; i < 3600; ++i) {
        // The offset of 0.0001 keeps samples off the axes, which the table below covers.
        const double a = -DetMath::PI + i * (2 * DetMath::PI / 3600) + 0.0001;
        for (double r : {1e-9, 0.3, 1.0, 44.0, 1e9}) {
            const double y = r * std::sin(a), x = r * std::cos(a);
            EXPECT_NEAR(DetMath::atan2(y, x), std::atan2(y, x), 4.5e-16 * std::fabs(std::atan2(y, x)) + 1e-300)
                << x << "," << y;
        }
    }
    const double inf = std::numeric_limits<double>::infinity();
    struct Case { double y, x, expect; };
    const Case cases[] = {
        {0.0, 1.0, 0.0},          {0.0, -1.0, DetMath::PI},     {-0.0, -1.0, -DetMath::PI},
        {1.0, 0.0, DetMath::PI / 2}, {-1.0, 0.0, -DetMath::PI / 2}, {1.0, inf, 0.0},
        {1.0, -inf, DetMath::PI}, {inf, inf, DetMath::PI / 4},   {inf, -inf, 3 * DetMath::PI / 4},
        {1.0, 1.0, DetMath::PI / 4}, {-1.0, -1.0, -3 * DetMath::PI / 4},
    };
    for (const Case& c : cases) EXPECT_NEAR(DetMath::atan2(c.y, c.x), c.expect, 4.5e-16) << c.y << "," << c.x;
    // EXPECT_NEAR takes -0.0 and 0.0 as equal, so the sign of zero needs its own check.
    EXPECT_TRUE(std::signbit(DetMath::atan2(-0.0, 1.0)));
    EXPECT_TRUE(std::isnan(DetMath::atan2(std::nan(""), 1.0)));
}
