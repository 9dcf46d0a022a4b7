// The ball-return rack driven by the frame clock: the path of a returned
// ball, the queue of several, the stack and balls leaving it, in both layout
// directions.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "billiard/PoolGameEvents.h"
#include "billiard/other/PoolConfig.h"
#include "billiard/ui/PoolRack.h"
#include "billiard/world/PoolWorld.h"
#include "platform/anim/FrameClock.h"
#include "platform/events/EventDispatcher.h"

using platform::Vec2;

namespace {
constexpr double FRAME = 1.0 / 60;

// A headless world whose balls the rack holds, the match's events raised by
// hand and the rack advanced by a frame clock.
struct RackScene {
    platform::EventDispatcher match;  // outlives the world, which disposes the rack
    PoolConfig config;
    PoolWorld world;
    platform::FrameClock clock;
    std::shared_ptr<PoolRack> rack;
    int d;

    explicit RackScene(int orientation) : d(orientation) {
        rack = std::make_shared<PoolRack>(
            match, [this](int i) { return world.ball(static_cast<unsigned>(i)); }, orientation);
        world.initalize(rack);
        for (const auto& def : config.ballParams) world.addBall(def);
        clock.add(rack);
    }
    Ball& ball(int i) { return *world.ball(static_cast<unsigned>(i)); }
    void pocket(int i) { match.dispatchEventWith(PoolGameEvents::BALL_POCKETED, &ball(i)); }
    void spot(int i) { match.dispatchEventWith(PoolGameEvents::BALL_SPOTTED, i); }
    Vec2 at(int i) {
        Vec2 p(NAN, NAN);
        if (rack->contains(ball(i))) rack->setXY(ball(i), p);
        return p;
    }
    void frames(int n) {
        for (int k = 0; k < n; ++k) clock.advanceTime(FRAME);
    }
    // Frames until every ball has settled (at most `limit`).
    int settle(int limit = 2000) {
        int n = 0;
        while ((rack->rolling() > 0 || rack->waiting() > 0) && n < limit) {
            clock.advanceTime(FRAME);
            ++n;
        }
        return n;
    }
};

struct Direction {
    int orientation;
    const char* name;
};
void PrintTo(const Direction& d, std::ostream* os) { *os << d.name; }

class PoolRackPath : public ::testing::TestWithParam<Direction> {};

std::string directionName(const ::testing::TestParamInfo<Direction>& info) { return info.param.name; }
} // namespace

TEST_P(PoolRackPath, OneBallRollsAlongTheTopTurnsDownAndRestsAtTheBottom) {
    RackScene s(GetParam().orientation);
    const double d = s.d;
    s.pocket(5);
    EXPECT_EQ(s.rack->waiting(), 1u);
    EXPECT_EQ(s.at(5), Vec2(5.5 * d, -2.46));
    Vec2 prev = s.at(5);
    const double step = 1.568 * FRAME;
    bool turned = false;
    double turnStartX = NAN;
    int frames = 0;
    while (s.rack->stacked() == 0 && frames < 1000) {
        const bool wasRolling = s.rack->rolling() == 1;
        s.frames(1);
        ++frames;
        const Vec2 p = s.at(5);
        // Never back beyond the column, never up beyond the floor: a frame's
        // move past either is set back onto it in the next frame.
        EXPECT_GE((p.x - prev.x) * d, std::min(0.0, (5.8347 - prev.x * d)) - 1e-12) << "frame " << frames;
        EXPECT_GE(p.y, std::min(prev.y, 2.4597) - 1e-12) << "frame " << frames;
        EXPECT_LE(p.x * d, 5.8347 + step) << "frame " << frames;
        EXPECT_LE(p.y, 2.4597 + step) << "frame " << frames;
        if (!turned && p.y > -2.46) {
            turned = true;
            turnStartX = prev.x;
        }
        // a rolling ball moves in every frame
        if (wasRolling && s.rack->rolling() == 1) {
            EXPECT_NE(p, prev) << "frame " << frames;
        }
        prev = p;
    }
    ASSERT_EQ(s.rack->stacked(), 1u);
    EXPECT_TRUE(turned);
    // the turn begins 0.1699 before the column, at about 5.66
    EXPECT_NEAR(turnStartX * d, 5.6648, step + 1e-9);
    EXPECT_NEAR(s.rack->columnX(), 5.8347 * d, 1e-12);
    const Vec2 rest = s.at(5);
    EXPECT_NEAR(rest.x, 5.8347 * d, 1e-9);
    EXPECT_DOUBLE_EQ(rest.y, -2.46 + 5.2137 - 0.294);
    // the way down is about the rack's height at 1.568 units a second
    EXPECT_GT(frames, static_cast<int>(4.9 / 1.568 / FRAME));
    EXPECT_LT(frames, static_cast<int>(6.0 / 1.568 / FRAME));
    // at rest it stays
    s.frames(30);
    EXPECT_EQ(s.at(5), rest);
}

TEST_P(PoolRackPath, TheNextBallStartsWhenTheLastHasRolledTwoRadiiAndStacksAboveIt) {
    RackScene s(GetParam().orientation);
    const double d = s.d;
    s.pocket(1);
    s.pocket(9);
    s.frames(1);
    EXPECT_EQ(s.rack->rolling(), 1u);
    EXPECT_EQ(s.rack->waiting(), 1u);
    while (s.rack->waiting() > 0) {
        // still waiting: the first has not yet passed 5.5 + 2R
        EXPECT_LT(s.at(1).x * d, 5.5 + 0.294);
        EXPECT_EQ(s.at(9), Vec2(5.5 * d, -2.46));
        s.frames(1);
    }
    // released in the frame after the first passed the mark
    EXPECT_GE(s.at(1).x * d, 5.5 + 0.294);
    EXPECT_LT(s.at(1).x * d, 5.5 + 0.294 + 2 * 1.568 * FRAME);
    // both roll, and each moves every frame until it settles
    for (int i = 0; i < 2000 && s.rack->rolling() > 0; ++i) {
        const Vec2 a = s.at(1), b = s.at(9);
        const std::size_t before = s.rack->stacked();
        s.frames(1);
        if (s.rack->stacked() == before) {
            if (s.rack->rolling() == 2) {
                EXPECT_NE(s.at(1), a);
                EXPECT_NE(s.at(9), b);
            }
        }
    }
    ASSERT_EQ(s.rack->stacked(), 2u);
    EXPECT_DOUBLE_EQ(s.at(1).y, -2.46 + 5.2137 - 0.294);
    EXPECT_NEAR(s.at(9).y, s.at(1).y - 0.294, 1e-12);
    EXPECT_NEAR(s.at(9).x, 5.8347 * d, 1e-9);
}

TEST_P(PoolRackPath, SixteenBallsFitAndTheTopOneRestsBelowTheTopLine) {
    RackScene s(GetParam().orientation);
    for (int i = 0; i < 16; ++i) s.pocket(i);
    EXPECT_LT(s.settle(), 2000);
    ASSERT_EQ(s.rack->stacked(), 16u);
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(s.at(i).x, 5.8347 * s.d, 1e-9) << i;
        EXPECT_NEAR(s.at(i).y, 2.4597 - 0.294 * i, 1e-9) << i;
    }
    EXPECT_NEAR(s.at(15).y, -1.9503, 1e-9);
    EXPECT_GT(s.at(15).y, -2.46);
}

TEST_P(PoolRackPath, ASpottedBallLeavesAndTheBallsAboveDropOnePlaceAtOnce) {
    RackScene s(GetParam().orientation);
    for (int i : {3, 4, 5, 6}) s.pocket(i);
    s.settle();
    ASSERT_EQ(s.rack->stacked(), 4u);
    s.ball(5).isInPocket = false;
    s.ball(6).isInPocket = false;
    s.spot(4);  // place 1 of 0..3
    EXPECT_FALSE(s.rack->contains(s.ball(4)));
    EXPECT_EQ(s.rack->stacked(), 3u);
    EXPECT_NEAR(s.at(3).y, 2.4597, 1e-9);
    EXPECT_NEAR(s.at(5).y, 2.4597 - 0.294, 1e-9);
    EXPECT_NEAR(s.at(6).y, 2.4597 - 2 * 0.294, 1e-9);
    // the moved balls are drawn again
    EXPECT_TRUE(s.ball(5).isDirty());
    EXPECT_TRUE(s.ball(6).isDirty());
    // a rolling and a waiting ball leave at once
    s.pocket(7);
    s.pocket(8);
    s.frames(1);
    ASSERT_EQ(s.rack->rolling(), 1u);
    ASSERT_EQ(s.rack->waiting(), 1u);
    s.spot(7);
    s.spot(8);
    EXPECT_EQ(s.rack->rolling(), 0u);
    EXPECT_EQ(s.rack->waiting(), 0u);
    EXPECT_FALSE(s.rack->contains(s.ball(7)));
    EXPECT_FALSE(s.rack->contains(s.ball(8)));
    // a ball in none of the lists and an event without data change nothing
    s.spot(12);
    s.match.dispatchEventWith(PoolGameEvents::BALL_SPOTTED);
    EXPECT_EQ(s.rack->stacked(), 3u);
    // the next pocketed ball lands on the shortened stack
    s.pocket(10);
    s.settle();
    EXPECT_NEAR(s.at(10).y, 2.4597 - 3 * 0.294, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Directions, PoolRackPath,
                         ::testing::Values(Direction{1, "LeftToRight"}, Direction{-1, "RightToLeft"}),
                         directionName);

TEST(PoolRack, AnAbsentBallLeavesThePositionAloneAndDisposeStopsFollowing) {
    RackScene s(1);
    Vec2 p(1, 2);
    EXPECT_FALSE(s.rack->contains(s.ball(3)));
    s.rack->setXY(s.ball(3), p);
    EXPECT_EQ(p, Vec2(1, 2));
    // a ball reported twice is held once
    s.pocket(3);
    s.pocket(3);
    EXPECT_EQ(s.rack->waiting(), 1u);
    s.rack->dispose();
    s.pocket(4);
    EXPECT_FALSE(s.rack->contains(s.ball(4)));
}
