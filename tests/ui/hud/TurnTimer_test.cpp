/*
 * Checks how TurnTimer turns the share of time left into a phase, tint, bar rotation and warning
 * sound. The parameterized suite feeds a new timer a sequence of ratios and checks the state after
 * the last one. A separate test follows the warning through stopping and disposal. Both count
 * sound calls by name through the fixture's recorder.
 */
#include <cmath>

#include "HudFixture.h"
#include "ui/hud/TurnTimer.h"

namespace {
constexpr double PI = 3.141592653589793;

struct RatioCase {
    const char* name;
    std::vector<double> ratios;  // applied in order
    int orientation;
    int phase;
    std::uint32_t tint;
    // Orientation times 0.667 * PI times the share used up: a ratio of 0.25 gives 0.75 of the
    // sweep, about 1.57.
    double rotation;  // radians after the last ratio
    // Counted over the whole sequence, so it stays 1 after a later ratio ends the critical phase.
    int warningsStarted;
};

class TurnTimerRatios : public HudTest, public ::testing::WithParamInterface<RatioCase> {};

TEST_P(TurnTimerRatios, PhaseTintRotationAndWarning) {
    const RatioCase& c = GetParam();
    auto timer = TurnTimer::create();
    timer->sounds = recSounds;
    timer->orientation = c.orientation;
    // setIsRunning is not called here: the ratio alone must start the warning.
    for (double r : c.ratios) timer->setRatio(r);
    EXPECT_EQ(timer->phase(), c.phase);
    EXPECT_EQ(timer->bar()->color(), c.tint);
    EXPECT_NEAR(timer->bar()->rotation(), c.rotation, 1e-5);
    EXPECT_FALSE(std::isnan(timer->bar()->rotation()));
    EXPECT_EQ(recSounds->count("playTimerEnd"), c.warningsStarted);
}

const double NaN = std::nan("");
// The critical phase lies strictly between 0 and 0.25: 0.25 is still normal, 0.24 is critical, and
// further critical ratios do not start the sound again. Both 0 and 1 switch the phase off and
// restore the normal tint, but 0 leaves the bar at its full sweep while 1 returns it to zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, TurnTimerRatios,
    ::testing::Values(
        // A timer that never ran reads NaN every frame: a full, silent dial.
        RatioCase{"NeverStarted", {NaN, NaN, NaN}, 1, TurnTimer::PHASE_OFF, TurnTimer::COLOR_NORMAL, 0, 0},
        RatioCase{"NaNAfterCritical", {0.2, NaN}, 1, TurnTimer::PHASE_OFF, TurnTimer::COLOR_NORMAL, 0, 1},
        RatioCase{"Half", {0.5}, 1, TurnTimer::PHASE_NORMAL, TurnTimer::COLOR_NORMAL, 0.667 * PI * 0.5, 0},
        RatioCase{"HalfMirrored", {0.5}, -1, TurnTimer::PHASE_NORMAL, TurnTimer::COLOR_NORMAL, -0.667 * PI * 0.5, 0},
        RatioCase{"QuarterIsNormal", {0.25}, 1, TurnTimer::PHASE_NORMAL, TurnTimer::COLOR_NORMAL, 0.667 * PI * 0.75, 0},
        RatioCase{"CriticalOnce", {0.24, 0.2, 0.1}, 1, TurnTimer::PHASE_CRITICAL, TurnTimer::COLOR_CRITICAL,
                  0.667 * PI * 0.9, 1},
        RatioCase{"RunOut", {0.1, 0}, 1, TurnTimer::PHASE_OFF, TurnTimer::COLOR_NORMAL, 0.667 * PI, 1},
        RatioCase{"NewTurn", {0.1, 1}, 1, TurnTimer::PHASE_OFF, TurnTimer::COLOR_NORMAL, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudTest, TurnTimerStopsTheWarningWhenItStopsButStaysRed) {
    auto timer = TurnTimer::create();
    timer->sounds = recSounds;
    timer->setIsRunning(true);
    timer->setRatio(0.2);
    EXPECT_EQ(recSounds->count("playTimerEnd"), 1);
    timer->setIsRunning(false);  // the shot was played
    EXPECT_EQ(recSounds->count("stopTimerEnd"), 1);
    EXPECT_EQ(timer->bar()->color(), TurnTimer::COLOR_CRITICAL);
    timer->setIsRunning(false);  // unchanged: nothing more
    EXPECT_EQ(recSounds->count("stopTimerEnd"), 1);
    timer->setText("7");
    timer->setText("7");
    EXPECT_EQ(timer->label()->text(), "7");
    // Disposal stops the sound once more even though the timer is already stopped, hence the count
    // of 2, and lets go of the sounds object.
    timer->dispose();
    EXPECT_EQ(recSounds->count("stopTimerEnd"), 2);
    EXPECT_FALSE(timer->sounds);
}
} // namespace
