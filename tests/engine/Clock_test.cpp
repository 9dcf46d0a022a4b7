// The server clock and countdowns read a device clock that the tests move.
#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "engine/Countdown.h"

namespace {

// The lambda captures this and reads now at the moment of each call, so a test moves time for its
// clocks and countdowns just by changing now.
class DeviceClockTest : public testing::Test {
protected:
    void SetUp() override {
        Clock::setDeviceClock([this] { return now; });
    }
    // The lambda points into the fixture, so it is taken away before the fixture is destroyed.
    void TearDown() override { Clock::setDeviceClock(nullptr); }
    double now = 1'600'000'000'000.0;
};

TEST_F(DeviceClockTest, AClockSetToServerSecondsFollowsTheDeviceClock) {
    Clock c;
    EXPECT_EQ(c.unixMilliseconds(), now) << "a new clock reads the device time";
    c.setToUnixSeconds(1'700'000'000.25);
    EXPECT_DOUBLE_EQ(c.unixSeconds(), 1'700'000'000.25);
    now += 10'000;
    EXPECT_DOUBLE_EQ(c.unixSeconds(), 1'700'000'010.25);
    // Setting the clock again starts from the device time of this call: 1'500 ms later it reads
    // 1.5, with nothing left of the earlier setting.
    c.setToUnixSeconds(0);
    now += 1'500;
    EXPECT_DOUBLE_EQ(c.unixSeconds(), 1.5) << "seconds since the setting";
    // One day plus 1 h 2 min 3.004 s: 3'723'004 = 3'600'000 + 120'000 + 3'000 + 4.
    c.setToUnixMilliseconds(86'400'000 + 3'723'004);
    EXPECT_EQ(c.toString(), "1970-01-02 01:02:03.004 UTC");
}

TEST_F(DeviceClockTest, CountdownsRunOutAndGoNegative) {
    Countdown none;
    EXPECT_EQ(none.millisecondsLeft(), 0);
    now += 250;
    EXPECT_EQ(none.millisecondsLeft(), -250);

    Countdown c(5'000);
    now += 2'000;
    EXPECT_EQ(c.millisecondsLeft(), 3'000);
    EXPECT_DOUBLE_EQ(c.secondsLeft(), 3.0);
    c.setSecondsLeft(1.5);
    EXPECT_EQ(c.millisecondsLeft(), 1'500);
    c.setMillisecondsLeft(10);
    now += 60'000;  // the device clock moves a minute on
    EXPECT_EQ(c.millisecondsLeft(), -59'990);
}

TEST_F(DeviceClockTest, MovingTheDeviceClockMovesEveryReading) {
    Clock server;
    server.setToUnixSeconds(1000);
    Countdown c(120'000);
    now += 60'000;
    EXPECT_DOUBLE_EQ(server.unixSeconds(), 1060);
    EXPECT_EQ(c.millisecondsLeft(), 60'000);
}

} // namespace
