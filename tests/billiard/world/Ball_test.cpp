/*
 * Checks a single ball's per-frame update apart from the physics step. Tests put a speed or a spin
 * on a ball, call advanceTime on that ball alone and read back its spin, grip, restitution or
 * velocity. The world is not stepped here, so what changes comes from the ball's own update and
 * not from the solver. Later checks in a test build on the state that earlier ones left, so their
 * order matters.
 */
#include <gtest/gtest.h>

#include "TableScene.h"

using platform::Vec2;
using tablescene::Scene;

namespace {
void setSpeed(Ball& b, double speedSq) { b.physics().body->setLinearVelocity({std::sqrt(speedSq), 0}); }
} // namespace

TEST(Ball, CueSpinGripsOnlyBelowTheSpeedLimit) {
    struct Case { double speedSq; double spinFactor; bool impulse; };
    // full grip up to squared speed 100.36, partial (spin kept at 0.94 a
    // frame) up to 219.88, none from 220
    const Case cases[] = {{225, 1.0, false}, {150, 0.94, true}, {50, 0.9, true}};
    // At squared speed 150 the grip is 1 - (150 - 100) / 120, about 0.583, and the spin falls from
    // 0.5 to 0.47. At 50 it falls to 0.45, and at 225 it stays 0.5.
    for (const Case& c : cases) {
        Scene s;
        Ball& cue = s.ball(0);
        setSpeed(cue, c.speedSq);
        cue.verticalSpin = {0, 0.5};
        cue.advanceTime(PoolWorld::STEP_TIME);
        EXPECT_NEAR(cue.verticalSpin.y, 0.5 * c.spinFactor, 1e-12) << c.speedSq;
        // The ball was set moving along x only, so a y velocity can come only from the spin.
        EXPECT_EQ(cue.velocity().y != 0, c.impulse) << c.speedSq;
        if (c.speedSq == 150) {
            EXPECT_NEAR(cue.grip, 1 - 50.0 / 120, 1e-12);
            // The push is the whole spin of 0.5 taken as an impulse, scaled neither by the grip
            // nor by the 0.94.
            EXPECT_NEAR(cue.velocity().y, 0.5 / cue.physics().body->getMass(), 1e-12);
        }
    }
    // at rest with spin left: pushed by it and counted awake
    Scene s;
    Ball& cue = s.ball(0);
    cue.verticalSpin = {0.2, 0};
    EXPECT_TRUE(cue.isAwake());
    cue.advanceTime(PoolWorld::STEP_TIME);
    EXPECT_TRUE(cue.physics().body->isAwake());
    EXPECT_GT(cue.velocity().x, 0);
    // in a pocket the spin is dropped, with no push
    cue.enterPocket(nullptr);
    cue.verticalSpin = {0.2, 0};
    // Leftover spin alone counts as awake, even for a pocketed ball, so the update has to clear it
    // or the table would not come to rest.
    EXPECT_TRUE(cue.isAwake());
    cue.advanceTime(PoolWorld::STEP_TIME);
    EXPECT_EQ(cue.verticalSpin, Vec2(0, 0));
    EXPECT_EQ(cue.velocity(), Vec2(0, 0));
    EXPECT_FALSE(cue.isAwake());
    // another ball never grips nor loses spin
    Ball& b = s.ball(3);
    setSpeed(b, 150);
    b.verticalSpin = {0.3, 0};
    b.advanceTime(PoolWorld::STEP_TIME);
    EXPECT_EQ(b.grip, 1);
    EXPECT_EQ(b.verticalSpin, Vec2(0.3, 0));
}

TEST(Ball, RestitutionFollowsTheSpeed) {
    struct Case { double speedSq; bool max; double e; };
    // Between squared speeds 8 and 24 restitution climbs from 0.55 to 0.95: 16 is halfway and
    // gives 0.75, while 25 is already capped. The maximum flag overrides the speed.
    const Case cases[] = {{4, false, 0.55}, {16, false, 0.75}, {25, false, 0.95}, {100, false, 0.95}, {4, true, 0.99}};
    for (const Case& c : cases) {
        Scene s;
        Ball& b = s.ball(2);
        b.useMaxRestitution = c.max;
        setSpeed(b, c.speedSq);
        b.advanceTime(PoolWorld::STEP_TIME);
        EXPECT_NEAR(b.physics().fixture->getRestitution(), c.e, 1e-12) << c.speedSq;
    }
}

TEST(Ball, SlowBallsLoseSixPercentAFrameAndRestHooksRunOnce) {
    Scene s;
    Ball& b = s.ball(4);
    b.physics().body->setLinearVelocity({0.15, 0});
    b.advanceTime(PoolWorld::STEP_TIME);
    EXPECT_DOUBLE_EQ(b.velocity().x, 0.15 * 0.94);
    // veloPrev keeps the speed from before the slowdown.
    EXPECT_DOUBLE_EQ(b.veloPrev.x, 0.15);
    int calls = 0;
    b.addTempCallback_OnAsleep([&](Ball& x) {
        ++calls;
        EXPECT_EQ(&x, &b);
        x.addTempCallback_OnAsleep([&](Ball&) { ++calls; });  // queued meanwhile: also runs
    });
    b.advanceTime(PoolWorld::STEP_TIME);
    EXPECT_EQ(calls, 0);  // still moving
    b.sleep();
    b.advanceTime(PoolWorld::STEP_TIME);
    EXPECT_EQ(calls, 2);
    b.advanceTime(PoolWorld::STEP_TIME);
    EXPECT_EQ(calls, 2);
}

TEST(Ball, PocketAndPlayHeadless) {
    Scene s;
    Ball& b = s.ball(7);
    b.enterPocket(nullptr);
    EXPECT_TRUE(b.isInPocket);
    EXPECT_FALSE(b.physics().body->isActive());
    EXPECT_FALSE(b.isAwake());
    EXPECT_FALSE(b.hasDrawings());
    b.enterPlay(1, 1);
    EXPECT_FALSE(b.isInPocket);
    EXPECT_TRUE(b.physics().body->isActive());
    EXPECT_EQ(b.position(), Vec2(1, 1));
    EXPECT_FALSE(b.isInRange(1 + b.radius(), 1, 0));  // exactly one radius away
    EXPECT_TRUE(b.isInRange(1 + b.radius(), 1, 1e-9));
    // a tiny move does not mark the ball for redrawing, a larger one does
    b.advanceTime(PoolWorld::STEP_TIME);
    EXPECT_FALSE(b.isDirty());
    b.setPosition(1.0005, 1, false);
    EXPECT_FALSE(b.isDirty());
    // Moves the ball by 0.4995, against 0.0005 before.
    b.setPosition(1.5, 1, false);
    EXPECT_TRUE(b.isDirty());
}
