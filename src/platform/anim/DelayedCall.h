#pragma once
#include <functional>

#include "platform/anim/IAnimatable.h"

namespace platform {

// Calls a function once `delay` seconds of frame time have passed, or
// `repeatCount` times at that interval (0 for ever).
class DelayedCall : public IAnimatable {
public:
    DelayedCall(std::function<void()> call, double delay, int repeatCount = 1);

    void advanceTime(double seconds) override;
    bool isComplete() const override { return complete_; }
    void cancel() { complete_ = true; call_ = nullptr; }
    void removedFromClock() override { ++detached_; }

    double totalTime() const { return delay_; }
    double currentTime() const { return currentTime_; }

private:
    std::function<void()> call_;
    double delay_;
    double currentTime_ = 0;
    int repeatCount_;
    bool complete_ = false;
    unsigned detached_ = 0;
};

} // namespace platform
