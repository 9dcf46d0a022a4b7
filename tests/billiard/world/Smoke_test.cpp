/*
 * A break at angle 0 and power 90 must put the world to sleep within runToRest's default 3000
 * frames.
 */
#include <gtest/gtest.h>
#include <cstdio>

#include "TableScene.h"

TEST(Smoke, BreakComesToRest) {
    tablescene::Scene s;
    s.shoot(0, 90);
    const int frames = s.runToRest();
    std::printf("frames %d pocketed %d toi\n", frames, s.pocketedCount);
    for (unsigned i = 0; i < 16; ++i) std::printf("%u: %f %f %d\n", i, s.ball(i).x(), s.ball(i).y(), s.ball(i).isInPocket);
    EXPECT_TRUE(s.asleep);
}
