#pragma once
#include <deque>
#include <memory>

#include "platform/anim/FrameClock.h"

// The frame-rate history: at most 16 whole-number samples, newest first.
class FPSTracker {
public:
    static constexpr std::size_t MAX_SAMPLES = 16;

    // Registers on the clock (the main frame clock in the game) for good.
    explicit FPSTracker(platform::FrameClock& clock = platform::FrameClock::main());
    ~FPSTracker();
    FPSTracker(const FPSTracker&) = delete;
    FPSTracker& operator=(const FPSTracker&) = delete;

    // One frame that took `seconds`: 1 / seconds truncated, 0 for no time.
    void addFrame(double seconds);
    // True when one of the newest min(sampleSize, held) samples is below value.
    bool isAnyBelow(int value, int sampleSize = 1) const;
    // False when one of the newest min(sampleSize, held) samples is at or above value.
    bool allBelow(int value, int sampleSize = 1) const;
    const std::deque<int>& samples() const { return samples_; }

private:
    std::deque<int> samples_;
    platform::FrameClock& clock_;
    platform::ClockHandle handle_ = 0;
};
