/*
 * Drives an FPSTracker through a FrameClock, so that each time step reaches the tracker as a whole
 * frame rate, and checks its threshold queries and its unsubscription.
 */
#include <gtest/gtest.h>

#include "FPSTracker.h"
#include "platform/anim/FrameClock.h"

TEST(FPSTracker, SamplesFromTheFrameClockNewestFirstAtMostSixteen) {
    platform::FrameClock clock;
    FPSTracker fps(clock);
    EXPECT_TRUE(fps.allBelow(23, 4));    // nothing held yet
    EXPECT_FALSE(fps.isAnyBelow(23, 4));
    clock.advanceTime(1.0 / 30);  // 30 (truncated from 29.99.. or 30)
    clock.advanceTime(0.05);      // 20
    ASSERT_EQ(fps.samples().size(), 2u);
    EXPECT_EQ(fps.samples().front(), 20);
    EXPECT_FALSE(fps.allBelow(23, 4));  // looks at the 2 held: 30 is not below
    EXPECT_TRUE(fps.allBelow(23, 1));
    EXPECT_TRUE(fps.isAnyBelow(23, 4));
    // The comparison is strict: the lowest rate held is 20, which is not below 20.
    EXPECT_FALSE(fps.isAnyBelow(20, 4));
    for (int i = 0; i < 20; ++i) clock.advanceTime(0.1);
    EXPECT_EQ(fps.samples().size(), FPSTracker::MAX_SAMPLES);
    EXPECT_TRUE(fps.allBelow(11, 16));
    fps.addFrame(0);
    EXPECT_EQ(fps.samples().front(), 0);
}

TEST(FPSTracker, LeavesTheClockWhenDestroyed) {
    platform::FrameClock clock;
    {
        FPSTracker fps(clock);
        EXPECT_EQ(clock.size(), 1u);
    }
    EXPECT_EQ(clock.size(), 0u);
    // Advancing once more shows that the clock no longer calls into the destroyed tracker.
    clock.advanceTime(0.1);
}
