/*
 * Checks the vector arithmetic on small hand-worked values: functions that return new vectors,
 * operations that change the vector in place, and distances and angles. One Vec3 sum is checked at
 * the end.
 */
#include <gtest/gtest.h>

#include "platform/physics/Vec2.h"
#include "platform/physics/Vec3.h"

using platform::Vec2;
using platform::Vec3;

TEST(Vec2, MakingAndNewVectors) {
    EXPECT_EQ(Vec2::make(1, 2), Vec2(1, 2));
    EXPECT_EQ(Vec2::zero(), Vec2(0, 0));
    const Vec2 a = Vec2::fromAngle(platform::DetMath::PI / 2);
    EXPECT_NEAR(a.x, 0, 1e-16);
    EXPECT_EQ(a.y, 1);
    // (3, 4) has length 5, so a length of 10 doubles it to (6, 8).
    const Vec2 n = Vec2::normalizedCopy(Vec2(3, 4), 10);
    EXPECT_DOUBLE_EQ(n.x, 6);
    EXPECT_DOUBLE_EQ(n.y, 8);
    EXPECT_EQ(Vec2::sum(Vec2(1, 2), Vec2(3, 4)), Vec2(4, 6));
    EXPECT_EQ(Vec2::difference(Vec2(1, 2), Vec2(3, 5)), Vec2(-2, -3));
    EXPECT_EQ(Vec2::product(Vec2(1, -2), 3), Vec2(3, -6));
}

TEST(Vec2, InPlaceOperationsChangeTheVectorItself) {
    Vec2 v(3, 4);
    v.setMagnitude(-10);  // a negative length points it the other way
    EXPECT_DOUBLE_EQ(v.x, -6);
    EXPECT_DOUBLE_EQ(v.y, -8);
    // A zero vector has no direction to stretch and must stay zero, not turn into NaN.
    Vec2 z;
    z.setMagnitude(5);
    EXPECT_EQ(z, Vec2(0, 0));
    Vec2 r(1, 0);
    r.rotate(platform::DetMath::PI / 2);  // +x toward +y
    EXPECT_NEAR(r.x, 0, 1e-16);
    EXPECT_DOUBLE_EQ(r.y, 1);
    Vec2 s(1, 1);
    // Runs (1, 1) to (2, 3), (2, 2), then (4, 4). Each call must return the vector itself, or the
    // later steps would act on a copy.
    s.add(Vec2(1, 2)).subtract(Vec2(0, 1)).scale(2);
    EXPECT_EQ(s, Vec2(4, 4));
}

TEST(Vec2, DistancesAndAngles) {
    const Vec2 p(1, 1);
    struct Case { double r, x, y; bool within; };
    // The limit is strict: a point exactly at distance 1 is not within 1, and a radius of 0
    // excludes even the point itself.
    const Case cases[] = {{1, 2, 1, false}, {1.0001, 2, 1, true}, {0, 1, 1, false}, {0.5, 1.2, 1.2, true}};
    for (const Case& c : cases) EXPECT_EQ(p.isWithin(c.r, c.x, c.y), c.within) << c.r << " " << c.x << "," << c.y;
    EXPECT_DOUBLE_EQ(p.distanceTo(Vec2(4, 5)), 5);
    // The angle is that of the offset (0, 2), which points along +y.
    EXPECT_DOUBLE_EQ(p.angleTo(Vec2(1, 3)), platform::DetMath::PI / 2);
    EXPECT_DOUBLE_EQ(Vec2(-1, 0).angle(), platform::DetMath::PI);
    EXPECT_DOUBLE_EQ(Vec2(3, 4).length(), 5);
    EXPECT_DOUBLE_EQ(Vec2(3, 4).lengthSquared(), 25);
    EXPECT_DOUBLE_EQ(Vec3(1, 2, -4).sum(), -1);
}
