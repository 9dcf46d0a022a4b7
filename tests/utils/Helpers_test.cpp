/*
 * Pins down the conventions of the small maths and timing helpers, with no window or stage:
 * argument order, inclusive or open limits, angle ranges, and the order in which turns combine.
 * Most checks compare a call with a value worked out by hand. The delayed-call test drives a
 * FrameClock of its own, so time moves only when the test advances it and nothing waits on the
 * main clock.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

#include "platform/anim/FrameClock.h"
#include "utils/Callbacks.h"
#include "utils/MoreMath.h"
#include "utils/PseudoRandom.h"
#include "utils/Rotation.h"
#include "utils/VectorUtils.h"

constexpr double PI = MoreMath::PI;

TEST(MoreMath, ClampSaturateAndPortions) {
    // With one argument the limits are 0 and 1. The longer form takes the upper limit before the
    // lower, as in clamp(5, 10, 0).
    EXPECT_EQ(MoreMath::clamp(5), 1);
    EXPECT_EQ(MoreMath::clamp(-2), 0);
    EXPECT_EQ(MoreMath::clamp(5, 10, 0), 5);
    EXPECT_EQ(MoreMath::clamp(11, 10, 0), 10);
    // NaN must come through unchanged and not be turned into one of the limits.
    EXPECT_TRUE(std::isnan(MoreMath::saturate(std::nan(""))));
    EXPECT_DOUBLE_EQ(MoreMath::lerp(2, 4, 0.25), 2.5);
    // (5 - 2) / (4 - 2) = 1.5: the plain form runs past 1, and only the clamped one stops there.
    EXPECT_DOUBLE_EQ(MoreMath::unlerp(2, 4, 5), 1.5);
    EXPECT_DOUBLE_EQ(MoreMath::unlerpClamped(2, 4, 5), 1);
    EXPECT_DOUBLE_EQ(MoreMath::unlerpClamped(2, 4, 1), 0);
    // Here the value comes first and the range after it, unlike unlerp. Clamping is on unless the
    // last argument is false.
    EXPECT_DOUBLE_EQ(MoreMath::toPortion(5, 2, 4), 1);
    EXPECT_DOUBLE_EQ(MoreMath::toPortion(5, 2, 4, false), 1.5);
}

TEST(MoreMath, AnglesAndQuadrants) {
    // Whole turns are taken off until the angle lies within half a turn of zero: -3.5 PI + 4 PI =
    // 0.5 PI.
    EXPECT_NEAR(MoreMath::fixAngleSigned(3 * PI), PI, 1e-12);
    EXPECT_NEAR(MoreMath::fixAngleSigned(-3.5 * PI), 0.5 * PI, 1e-12);
    // The plain difference is 0.2 - 2 PI; the short way across zero is 0.2.
    EXPECT_NEAR(MoreMath::anglesDifferenceSigned(0.1, 2 * PI - 0.1), 0.2, 1e-12);
    EXPECT_NEAR(MoreMath::anglesDifferenceUnsigned(2 * PI - 0.1, 0.1), 0.2, 1e-12);
    // Zero counts as positive on both axes. The numbers run from 1 for (+, +) through 2 for (+, -)
    // and 3 for (-, -) to 4 for (-, +).
    EXPECT_EQ(MoreMath::getQuadrant({0, 0}), 1);
    EXPECT_EQ(MoreMath::getQuadrant({-1, 0}), 4);
    EXPECT_EQ(MoreMath::getQuadrant({0, -1}), 2);
    EXPECT_EQ(MoreMath::getQuadrant({-1, -1}), 3);
    auto v = MoreMath::fromPolarCoordinates(2, PI / 2);
    EXPECT_NEAR(v.x, 0, 1e-12);
    EXPECT_NEAR(v.y, 2, 1e-12);
    // The limit itself is inside, and the axes are judged separately: the corner (1, -1) passes
    // although it is about 1.41 away.
    EXPECT_TRUE(MoreMath::isInSquareRange(1, 0, 0, 1, -1));
    EXPECT_FALSE(MoreMath::isInSquareRange(1, 0, 0, 1.01, 0));
    for (int i = 0; i < 100; ++i) {
        double r = MoreMath::randomRange(3, 4);
        EXPECT_TRUE(r >= 3 && r < 4);
    }
}

// Expected values worked by hand from the three 32-bit xorshift steps
// (21 left, 3 right logical, 4 left) and the 1/(2^31-1) scale.
TEST(PseudoRandom, MatchesHandComputedValues) {
    struct Case { double seed; double expected; };
    // Seed 1 goes through 2097153 and 2359297 to 40108049, which the scale turns into 0.0187. The
    // result can pass 1 by a hair, as 2^31 / (2^31 - 1) does for seed 599186. The seeds 2^31 and
    // -2^31 share their low 32 bits and so their result.
    const Case cases[] = {
        {1, 40108049 * 4.656612875245797e-10},
        {1, 0.01867676573743893},
        {0, 0},
        {599186, 1.0000000004656613},
        {2147483648.0, 0.8750000004074536},
        {-2147483648.0, 0.8750000004074536},
        {4294967297.0, 0.01867676573743893},  // only the low 32 bits count
        {1.9, 0.01867676573743893},            // truncated toward zero
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {std::numeric_limits<double>::infinity(), 0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(PseudoRandom::makeNormal(c.seed), c.expected) << c.seed;
    for (double s : {1.0, 77.0, -5.0, 123456789.0}) EXPECT_EQ(PseudoRandom::makeSigned(s), PseudoRandom::makeNormal(s));
}

TEST(Rotation, OwnAxesDifferFromWorldAxes) {
    Rotation own, world;
    own.rotate(90, 0, 0);
    own.rotate(0, 90, 0);
    world.rotateLocal(90, 0, 0);
    world.rotateLocal(0, 90, 0);
    // After +90 about x, the object's y axis points along world z. A turn
    // about the object's own y is then a turn about world z: x goes to +y.
    EXPECT_NEAR(own.aX().x, 0, 1e-12);
    EXPECT_NEAR(own.aX().y, 1, 1e-12);
    EXPECT_NEAR(own.aX().z, 0, 1e-12);
    // About the world's y, x goes to -z.
    EXPECT_NEAR(world.aX().z, -1, 1e-12);
    EXPECT_NEAR(world.aX().y, 0, 1e-12);
    own.reset();
    EXPECT_DOUBLE_EQ(own.aZ().z, 1);
}

TEST(Rotation, EulerAnglesRebuildTheMatrix) {
    Rotation r;
    r.rotate(30, 20, 10);
    const auto e = r.eulerAngles();
    Rotation check;
    // The angles come back in radians while the turns take degrees. They must be applied about the
    // world's axes in the order x, y, z; another order gives a different matrix.
    check.rotateLocal(e.x * MoreMath::RAD2DEG, 0, 0);
    check.rotateLocal(0, e.y * MoreMath::RAD2DEG, 0);
    check.rotateLocal(0, 0, e.z * MoreMath::RAD2DEG);
    EXPECT_NEAR(check.aX().x, r.aX().x, 1e-9);
    EXPECT_NEAR(check.aY().z, r.aY().z, 1e-9);
    EXPECT_NEAR(check.aZ().y, r.aZ().y, 1e-9);
    EXPECT_EQ(r.toString(), "[30, 20, 10] ");
    // Straight up and straight down (aX.z exactly -1 or 1): z is set to 0 and
    // the angles still rebuild the matrix.
    for (double dy : {-90.0, 90.0}) {
        Rotation gimbal;
        gimbal.rotate(0, dy, 0);
        gimbal.rotate(30, 0, 0);
        // Exact on purpose: if rounding left aX.z just short of 1, the case of a z angle set to 0
        // would not be the one tested.
        ASSERT_EQ(std::abs(gimbal.aX().z), 1.0) << dy;
        const auto g = gimbal.eulerAngles();
        EXPECT_DOUBLE_EQ(g.z, 0) << dy;
        Rotation rebuilt;
        rebuilt.rotateLocal(g.x * MoreMath::RAD2DEG, 0, 0);
        rebuilt.rotateLocal(0, g.y * MoreMath::RAD2DEG, 0);
        // No z turn was needed to rebuild it, so all nine components are compared.
        for (auto [a, b] : {std::pair{rebuilt.aX(), gimbal.aX()}, {rebuilt.aY(), gimbal.aY()}, {rebuilt.aZ(), gimbal.aZ()}}) {
            EXPECT_NEAR(a.x, b.x, 1e-9) << dy;
            EXPECT_NEAR(a.y, b.y, 1e-9) << dy;
            EXPECT_NEAR(a.z, b.z, 1e-9) << dy;
        }
    }
}

TEST(Callbacks, DelayUntilRunsOnceFromTheNextFrameAndCanBeCancelled) {
    platform::FrameClock clock;
    int calls = 0, cancelled = 0, orphaned = 0;
    bool ready = true;
    Callbacks::delayUntil([&] { ++calls; }, [&] { return ready; }, {}, clock);
    EXPECT_EQ(calls, 0);  // never during the call itself
    clock.advanceTime(0.016);
    // The condition still holds on this second frame, so a callback left on the clock would be
    // counted twice.
    clock.advanceTime(0.016);
    EXPECT_EQ(calls, 1);
    ready = false;
    auto h = Callbacks::delayUntil([&] { ++cancelled; }, [&] { return ready; }, {}, clock);
    auto owner = std::make_shared<int>(0);
    Callbacks::delayUntil([&] { ++orphaned; }, [&] { return ready; }, owner, clock);
    clock.advanceTime(0.016);
    // One wait is cancelled by its handle and the other loses its owner, both before the condition
    // turns true, so neither may run on the next frame.
    clock.remove(h);
    owner.reset();
    ready = true;
    clock.advanceTime(0.016);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(orphaned, 0);
    // Finished, cancelled and orphaned waits must all have left the clock.
    EXPECT_EQ(clock.size(), 0u);
}

TEST(VectorUtils, CopiesInOrder) {
    const int raw[] = {3, 1, 2};
    std::vector<int> v(raw, raw + 3);
    EXPECT_EQ(VectorUtils::vectorToArray(v), (std::vector<int>{3, 1, 2}));
}
