/*
 * Checks a countdown that moves only through advanceTime, counting its second ticks and arrivals
 * at zero with two callbacks. Calling start with a number begins a new run, while start without
 * one goes on from the time left.
 */
#include <gtest/gtest.h>

#include "billiard/other/Timeout.h"

TEST(Timeout, TicksOnWholeSecondsAndReachesZeroOncePerRun) {
    Timeout t;
    int ticks = 0, zeros = 0;
    t.onTickSecondCallback = [&] { ++ticks; };
    t.onReachZeroCallback = [&] { ++zeros; };
    t.advanceTime(1);
    EXPECT_EQ(t.timeLeftSeconds(), 0) << "a stopped timer does not move";
    t.start(30);
    t.advanceTime(0.5);
    EXPECT_DOUBLE_EQ(t.timeLeftSeconds(), 29.5);
    EXPECT_EQ(ticks, 0);
    // From 29.5 to 28.9 the time passes 29, which gives the first tick.
    t.advanceTime(0.6);
    EXPECT_EQ(ticks, 1);
    t.advanceTime(31);
    EXPECT_EQ(t.timeLeftSeconds(), 0);
    EXPECT_EQ(ticks, 2) << "at most one tick per advance";
    EXPECT_EQ(zeros, 1);
    EXPECT_FALSE(t.isRunning());
    t.advanceTime(5);
    EXPECT_EQ(zeros, 1);
    t.start();
    t.advanceTime(0.1);
    EXPECT_EQ(zeros, 2) << "resuming from 0 reaches zero again";
}

TEST(Timeout, StopAndResumeKeepsTotalAndTimeLeft) {
    Timeout t;
    t.start(10);
    t.advanceTime(2.5);
    t.stop();
    t.advanceTime(3);
    t.start();
    EXPECT_DOUBLE_EQ(t.timeLeftSeconds(), 7.5);
    EXPECT_DOUBLE_EQ(t.total(), 10);
    EXPECT_DOUBLE_EQ(t.timeLeftRatio(), 0.75);
    // Changing the time left touches neither the total nor the running state.
    t.setTimeLeft(4);
    EXPECT_DOUBLE_EQ(t.total(), 10);
    EXPECT_TRUE(t.isRunning());
}

TEST(Timeout, RestartBelowPreviousSecondTicksOnFirstAdvance) {
    Timeout t;
    int ticks = 0;
    t.onTickSecondCallback = [&] { ++ticks; };
    t.start(30);
    t.advanceTime(0.1);  // previous whole second 29
    // The new start keeps the remembered second 29, so 4.9 lies below it and ticks at once, while
    // 29.9 after the first start did not.
    t.start(5);
    t.advanceTime(0.1);
    EXPECT_EQ(ticks, 1);
}
