/*
 * Counts down while running and fires the tick and zero callbacks from within advanceTime().
 */
#include "billiard/other/Timeout.h"

void Timeout::start(double turnTime) {
    if (!std::isnan(turnTime)) {
        total_ = turnTime;
        timeLeft_ = turnTime;
    }
    running_ = true;
}

void Timeout::advanceTime(double deltaTime) {
    if (!running_) return;
    timeLeft_ -= deltaTime;
    if (timeLeft_ < 0) timeLeft_ = 0;
    const auto whole = static_cast<long long>(timeLeft_);
    // Going from 5.2 to 4.9 ticks once, and so does a step across several seconds.
    if (prevWholeSecond_ > whole && onTickSecondCallback) onTickSecondCallback();
    if (timeLeft_ <= 0) {
        timeLeft_ = 0;
        running_ = false;
        // Copied: the callback may replace itself.
        if (auto cb = onReachZeroCallback) cb();
    }
    // Read after the callbacks, so a restart made inside one is taken into account.
    prevWholeSecond_ = static_cast<long long>(timeLeft_);
}
