/*
 * Pins the figures of the table set-up: the sixteen balls and their starting places, the areas in
 * which the cue ball may be dragged, and the answer for a ball index out of range. The rack is
 * checked both against listed positions and by measuring the distance between its balls.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "Log.h"
#include "billiard/other/PoolConfig.h"

TEST(PoolConfig, BallDefinitionsAndRack) {
    PoolConfig c;
    ASSERT_EQ(c.ballParams.size(), 16u);
    for (unsigned i = 0; i < 16; ++i) {
        EXPECT_EQ(c.ballParams[i].index, i);
        EXPECT_EQ(c.ballParams[i].textureIndex, i);
        EXPECT_EQ(c.ballParams[i].radius, 0.147);
    }
    EXPECT_EQ(c.ballParams[0].name, "bCue");
    EXPECT_EQ(c.ballParams[8].name, "b8");
    EXPECT_EQ(c.ballParams[15].toString(), "[name=b15]");
    struct Case { unsigned ball; double x, y; };
    // Rows are 0.294 * sqrt(3) / 2, about 0.2546, apart in x, and balls within a row are 0.294
    // apart in y. Ball 8, two rows behind ball 1, thus stands at 2.5 + 0.5092.
    const Case cases[] = {{0, -2.5, 0},           {1, 2.5, 0},           {2, 3.5184459, 0.294},
                          {4, 3.5284459, -0.588}, {8, 3.0092229, 0},     {10, 2.7546115, -0.147},
                          {13, 3.2638344, -0.441}, {15, 3.5284459, 0.588}};
    for (const Case& k : cases) {
        EXPECT_NEAR(c.getInitialPositionX(k.ball), k.x, 1e-7) << k.ball;
        EXPECT_NEAR(c.getInitialPositionY(k.ball), k.y, 1e-12) << k.ball;
    }
    EXPECT_EQ(PoolConfig::spottingPositionEightBallX, c.getInitialPositionX(8));
    // Neighbours in the rack touch, except that the back corners (4 and 15)
    // stand 0.01 further back.
    int touching = 0;
    // Starts at 1 because the cue ball is not in the rack, and `b` starts after `a` so that a pair
    // is counted once.
    for (unsigned a = 1; a < 16; ++a) {
        for (unsigned b = a + 1; b < 16; ++b) {
            const double d = std::hypot(c.getInitialPositionX(a) - c.getInitialPositionX(b),
                                        c.getInitialPositionY(a) - c.getInitialPositionY(b));
            // Two radii of 0.147 make 0.294, so a smaller distance would mean overlapping balls;
            // the tiny slack allows for rounding.
            EXPECT_GE(d, 0.294 - 1e-12) << a << " " << b;
            if (d < 0.294 + 1e-9) ++touching;
        }
    }
    EXPECT_EQ(touching, 30 - 4);  // a full triangle of 15 has 30 touching pairs; 4 and 15 lose two each
}

TEST(PoolConfig, DragBoundsInPlayAreaFractions) {
    PoolConfig c;
    EXPECT_EQ(c.dragBounds_EVERYWHERE.left(), -0.5);
    EXPECT_EQ(c.dragBounds_EVERYWHERE.right(), 0.5);
    EXPECT_EQ(c.dragBounds_EVERYWHERE.top(), -0.5);
    EXPECT_EQ(c.dragBounds_EVERYWHERE.bottom(), 0.5);
    EXPECT_EQ(c.dragBounds_KITCHEN.left(), -0.5);
    EXPECT_EQ(c.dragBounds_KITCHEN.right(), -0.25);
    EXPECT_EQ(c.dragBounds_KITCHEN.width, 0.25);
    // converted to table units, the kitchen ends 0.0395 left of the cue ball's start
    const double kitchenRight = c.dragBounds_KITCHEN.right() * 9.57 - PoolConfig::BALL_RADIUS;
    // -0.25 * 9.57 is -2.3925, and taking off the radius 0.147 gives -2.5395.
    EXPECT_NEAR(kitchenRight, -2.5395, 1e-12);
    EXPECT_LT(kitchenRight, c.getInitialPositionX(0));
}

TEST(PoolConfig, ThereIsNoRackPositionBeyondTheSixteenBalls) {
    PoolConfig c;
    std::vector<std::string> lines;
    // The sink refers to the local list, so it has to be taken away before the test ends.
    Log::setSink([&](const std::string& l) { lines.push_back(l); });
    for (unsigned i : {16u, 17u, 1000u, UINT_MAX}) {
        EXPECT_EQ(c.getInitialPositionX(i), 0) << i;
        EXPECT_EQ(c.getInitialPositionY(i), 0) << i;
    }
    // The last valid index still answers normally and adds no line to the log.
    EXPECT_EQ(c.getInitialPositionY(15), 0.588);
    Log::setSink(nullptr);
    if (Log::ON) {
        // Four bad indices, each asked for x and y, give eight lines.
        ASSERT_EQ(lines.size(), 8u);
        EXPECT_NE(lines[0].find("3:PoolConfig: no rack position for ball 16"), std::string::npos) << lines[0];
    }
}
