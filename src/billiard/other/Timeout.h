#pragma once
#include <cmath>
#include <functional>

#include "platform/anim/IAnimatable.h"

// A countdown in seconds that its owner advances: the turn timer, each
// player's total match time and the screens' tournament timers.
class Timeout : public platform::IAnimatable {
public:
    std::function<void()> onTickSecondCallback;  // the whole seconds left dropped
    std::function<void()> onReachZeroCallback;   // the time left reached 0 (once per run)

    // With a value, the total and the time left both become it; without one
    // the timer resumes from the time left. Either way it runs.
    void start(double turnTime = NAN);
    void stop() { running_ = false; }
    void advanceTime(double deltaTime) override;
    // Touches neither the total, the running flag nor the previous whole second.
    void setTimeLeft(double value) { timeLeft_ = value; }

    bool isRunning() const { return running_; }
    double timeLeftRatio() const { return timeLeft_ / total_; }
    double timeLeftSeconds() const { return timeLeft_; }
    double total() const { return total_; }

private:
    bool running_ = false;
    double total_ = 0;
    double timeLeft_ = 0;
    long long prevWholeSecond_ = 0;
};
