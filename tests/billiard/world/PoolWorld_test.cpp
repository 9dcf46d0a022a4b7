/*
 * Checks the world as a whole: how advanceTime orders the physics step, the ball updates, the
 * off-table failsafe and the asleep notice, and how balls are listed, separated, found by ray and
 * rebuilt. Most tests drive a ready scene and watch it through its hooks, its flags or a captured
 * log. One builds a bare PoolWorld by hand, where initalize has to come before addBall. Hooks and
 * log sinks capture locals by reference, so the sink is taken out before those locals go.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Log.h"
#include "TableScene.h"

using tablescene::Scene;

TEST(PoolWorld, AFrameTimeThatIsNotPositiveChangesNothing) {
    // NaN compares false with everything, so a guard written as t <= 0 would let it through; that
    // is why it stands beside zero and the negatives.
    for (double t : {0.0, -1.0, std::nan(""), -std::numeric_limits<double>::infinity()}) {
        Scene s;
        // Cleared by hand so that an asleep notice raised by the call would show.
        s.asleep = false;
        s.world.launchBall(s.ball(0), 30, 0);
        const double x = s.ball(0).x();
        s.world.advanceTime(t, false);
        EXPECT_EQ(s.ball(0).x(), x) << t;
        EXPECT_FALSE(s.asleep) << t;
        // The launch impulse of 30 became a velocity of 30 / mass at once, and neither damping nor
        // a ball update has touched it since.
        EXPECT_EQ(s.ball(0).velocity().x, 30 / s.ball(0).physics().body->getMass()) << t;
    }
}

// The second argument of advanceTime leaves out the physics step. Ball updates and the failsafe
// must run all the same, but the asleep notice belongs to stepped frames.
TEST(PoolWorld, WithoutPhysicsNoStepNoAsleepHookButBallsAndFailsafeRun) {
    Scene s;
    std::vector<std::string> lines;
    Log::setSink([&](const std::string& l) { lines.push_back(l); });
    // The bounds include their left edge and exclude their right one, so of these two balls only
    // number 5 is picked up by the failsafe.
    s.ball(5).setPosition(s.world.table().maxBounds().right, 0);  // exactly on the right edge: outside
    s.ball(6).setPosition(s.world.table().maxBounds().left, 0.5);  // exactly on the left edge: inside
    s.ball(0).physics().body->setLinearVelocity({0.1, 0});         // slow: the update slows it further
    s.world.advanceTime(PoolWorld::STEP_TIME, true);
    // Removed before the assertions below, since a failing ASSERT returns at once and would leave
    // the sink pointing at a dead vector.
    Log::setSink(nullptr);
    EXPECT_EQ(s.ball(0).x(), -2.5);                                  // no step
    EXPECT_DOUBLE_EQ(s.ball(0).velocity().x, 0.1 * 0.94);            // but the ball update ran
    EXPECT_FALSE(s.asleep);
    EXPECT_TRUE(s.ball(5).isInPocket);
    EXPECT_EQ(s.pocketedTimes[5], 1);
    EXPECT_FALSE(s.ball(6).isInPocket);
    if (Log::ON) {  // release builds log nothing
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("Failsage pocketted b5 (pos:"), std::string::npos) << lines[0];
    }
}

// The notice marks the change from awake to asleep, not the state. A fresh world counts as not yet
// reported, so its first stepped frame raises it even though nothing moved.
TEST(PoolWorld, AsleepEdgeIsRaisedOnceUntilABallWasAwakeInAStep) {
    Scene s;
    int raised = 0;
    s.hooks->onWorldAsleep = [&] { ++raised; };
    s.world.advanceTime(PoolWorld::STEP_TIME, false);  // first stepped frame, all asleep
    EXPECT_EQ(raised, 1);
    s.world.advanceTime(PoolWorld::STEP_TIME, false);
    s.world.advanceTime(PoolWorld::STEP_TIME, true);
    EXPECT_EQ(raised, 1);
    s.world.launchBall(s.ball(0), 2, 0);
    // Ends as soon as the second notice arrives; 600 frames only bound a failing run.
    for (int f = 0; f < 600 && raised == 1; ++f) s.world.advanceTime(PoolWorld::STEP_TIME, false);
    EXPECT_EQ(raised, 2);
    // a launched ball dropped in its first step still ends the shot
    s.ball(0).enterPlay(4.936 - 0.35, 2.546);
    // The ball is awake when the step begins and pocketed when it ends. Judging by the balls at
    // the end alone would miss that it had moved, and the shot would never be reported as over.
    s.world.launchBall(s.ball(0), 40, 0);
    s.world.advanceTime(PoolWorld::STEP_TIME, false);
    EXPECT_TRUE(s.ball(0).isInPocket);
    EXPECT_EQ(raised, 3);
}

TEST(PoolWorld, FixBallsOverlapPushesOnlyAnOverlappingBallAlongTheLine) {
    struct Case { double dx, dy, expectDist; bool moves; };
    // Contact distance is two radii, 0.294. The offset (0.12, -0.16) has length 0.2, so the ball
    // is pushed out by 0.094 to about (0.1764, -0.2352), keeping its direction. The last pair is
    // about 0.316 apart and stays; expectDist is read only for rows that move.
    const Case cases[] = {{0.294, 0, 0.294, false}, {0.2, 0, 0.294, true}, {0.12, -0.16, 0.294, true}, {0.3, 0.1, 0, false}};
    for (const Case& c : cases) {
        Scene s;
        s.ball(0).setPosition(0, 0);
        s.ball(3).setPosition(c.dx, c.dy);
        s.world.fixBallsOverlap(s.ball(0), s.ball(3));
        // Only the second ball gives way; the first argument keeps its place.
        EXPECT_EQ(s.ball(0).position(), platform::Vec2(0, 0));
        if (c.moves) {
            EXPECT_NEAR(s.ball(3).position().length(), c.expectDist, 1e-12);
            EXPECT_NEAR(s.ball(3).position().angle(), std::atan2(c.dy, c.dx), 1e-12);
        } else {
            EXPECT_EQ(s.ball(3).position(), platform::Vec2(c.dx, c.dy));
        }
    }
}

TEST(PoolWorld, BallsAreListedInIndexOrderAsleepAndDisposedWhole) {
    Scene s;
    unsigned i = 0;
    for (Ball* b = s.world.balls().head.get(); b; b = b->next.get(), ++i) {
        EXPECT_EQ(b->index(), i);
        EXPECT_FALSE(b->isAwake());
        const auto* body = b->physics().body;
        const auto* fixture = b->physics().fixture;
        EXPECT_TRUE(body->isBullet());
        EXPECT_FALSE(body->isFixedRotation());
        EXPECT_EQ(body->getLinearDamping(), 0.9);
        EXPECT_EQ(body->getAngularDamping(), 0.9);
        EXPECT_EQ(fixture->getRestitution(), 0.95);
        EXPECT_EQ(fixture->getFriction(), 0);
        EXPECT_EQ(fixture->getDensity(), 30);
        EXPECT_FALSE(fixture->isSensor());
        // Density times disc area: 30 * pi * 0.147 * 0.147 is about 2.0366. Launch speeds depend
        // on it, as an impulse is divided by this mass.
        EXPECT_NEAR(body->getMass(), 2.0366, 1e-4);
        // Body and fixture both lead back to the ball, because contacts and ray casts identify
        // what they met through this user data.
        EXPECT_EQ(asCollidable(fixture->getUserData()), b);
        EXPECT_EQ(asCollidable(body->getUserData()), b);
    }
    EXPECT_EQ(i, 16u);
    EXPECT_EQ(s.world.balls().tail.get(), &s.ball(15));
    EXPECT_TRUE(s.world.isWorldAsleep());
    s.world.setGraphicScaleFactor(80);
    EXPECT_EQ(s.world.graphicScaleFactor(), 80);
    s.world.dispose();
    EXPECT_EQ(s.world.balls().head, nullptr);
    s.world.advanceTime(PoolWorld::STEP_TIME, false);  // harmless after dispose
}

TEST(PoolWorld, RayCastsTellBallsPocketsAndCushionsApartByUserData) {
    Scene s;
    struct Case { platform::Vec2 to; const char* first; };
    // from the cue ball at (-2.5, 0): along +x the apex ball, up the cushion,
    // toward the top-left corner the pocket
    const Case cases[] = {{{4, 0}, "b1"}, {{-2.5, -4}, "railing_topLeft"}, {{-4.936, -2.546}, "topLeftPocket"}};
    for (const Case& c : cases) {
        std::string nearest;
        // Starts above 1, the fraction at the far end of the ray, so the first hit is always
        // accepted.
        double best = 2;
        const platform::Vec2 from(-2.5, 0.0001);
        s.world.physicsWorld().rayCastFn(
            [&](platform::physics::Fixture* f, const platform::Vec2&, const platform::Vec2&, double fraction) {
                ICollidable* owner = asCollidable(f->getUserData());
                if (owner == &s.ball(0)) return -1.0;  // the cue ball itself is ignored
                // Keeping the smallest fraction makes the result independent of the order in which
                // fixtures are reported.
                if (fraction < best) {
                    best = fraction;
                    if (auto* b = dynamic_cast<Ball*>(owner)) nearest = b->toString();
                    else if (auto* r = dynamic_cast<Railing*>(owner)) nearest = r->toString();
                    else if (auto* p = dynamic_cast<Pocket*>(owner)) nearest = p->toString();
                }
                return fraction;  // clips the rest of the ray, as the aim guide does
            },
            from, c.to);
        EXPECT_EQ(nearest, c.first);
    }
}

TEST(PoolWorld, BallsOutliveTheirConfigurationAndASecondInitialisationStartsAfresh) {
    PoolWorld world;
    world.initalize();
    auto config = std::make_unique<PoolConfig>();
    for (const auto& d : config->ballParams) world.addBall(d);
    // Destroys the definitions the balls were added from; the names and radius read next must
    // still be valid.
    config.reset();  // the match's configuration may go before its world
    EXPECT_EQ(world.ball(8)->toString(), "b8");
    EXPECT_EQ(world.ball(8)->radius(), 0.147);
    EXPECT_EQ(world.ball(15)->definition().toString(), "[name=b15]");
    world.initalize();  // a new table: none of the old balls is reachable
    EXPECT_EQ(world.ball(0), nullptr);
    EXPECT_EQ(world.balls().head, nullptr);
    PoolConfig again;
    for (const auto& d : again.ballParams) world.addBall(d);
    EXPECT_EQ(world.ball(0)->index(), 0u);
    EXPECT_EQ(world.balls().tail.get(), world.ball(15));
    // That makes 28 bodies, 16 of them balls. Bodies surviving from the first table would raise
    // the count.
    EXPECT_EQ(world.physicsWorld().getBodies().size(), 6u + 6u + 16u);
}

TEST(PoolWorld, AFailingOrMissingHookLeavesTheWorldPlaying) {
    Scene s;
    std::vector<std::string> lines;
    Log::setSink([&](const std::string& l) { lines.push_back(l); });
    int hits = 0;
    // This hook throws on every ball contact, from within the physics step. The handler has to
    // catch and log it, or the step would be cut short and the world could stay locked.
    s.hooks->onBallHitBall = [&](Ball&, Ball&, double) {
        ++hits;
        throw std::runtime_error("hook failed");
    };
    s.shoot(0, 40);  // into the rack
    for (int f = 0; f < 120 && hits == 0; ++f) EXPECT_NO_THROW(s.frame());
    ASSERT_GT(hits, 0);
    EXPECT_FALSE(s.world.physicsWorld().isLocked());
    // The hook is still installed and may throw again on later contacts, yet the shot must run to
    // its end.
    EXPECT_NO_THROW(s.runToRest());
    EXPECT_TRUE(s.asleep);
    if (Log::ON) {
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines[0].find("3:PoolCollisionsHandler: a contact hook failed: hook failed"), std::string::npos)
            << lines[0];
    }
    // no hooks at all: the ones that do nothing
    s.world.setCallbacks(nullptr);
    s.ball(5).setPosition(9, 0);  // off the table: the failsafe's hook runs
    s.world.launchBall(s.ball(0), 10, 0);
    for (int f = 0; f < 60; ++f) s.world.advanceTime(PoolWorld::STEP_TIME, false);
    // The failsafe only reports the ball; pocketing it is up to the hook.
    EXPECT_FALSE(s.ball(5).isInPocket);  // the hook that does nothing leaves it there
    Log::setSink(nullptr);
}
