/*
 * Keeps a short history of frame rates, fed by a callback on the frame clock, and answers
 * threshold questions about its newest samples. The callback captures this object, so the
 * destructor removes it, and the clock must outlive the tracker.
 */
#include "FPSTracker.h"

#include <algorithm>
#include <cmath>
#include <limits>

FPSTracker::FPSTracker(platform::FrameClock& clock) : clock_(clock) {
    handle_ = clock_.addFunction([this](double dt) { addFrame(dt); });
}

FPSTracker::~FPSTracker() { clock_.remove(handle_); }

void FPSTracker::addFrame(double seconds) {
    int sample = 0;
    if (seconds > 0) {
        // A frame of 0.016 s gives 62.5, stored as 62. The cap comes before the cast because
        // converting a double too large for int is undefined.
        const double fps = std::trunc(1.0 / seconds);
        sample = fps >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(fps);
    }
    samples_.push_front(sample);
    if (samples_.size() > MAX_SAMPLES) samples_.pop_back();
}

bool FPSTracker::isAnyBelow(int value, int sampleSize) const {
    // A negative sampleSize counts as 0. With no samples to look at, this returns false while
    // allBelow returns true.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(0, sampleSize)), samples_.size());
    return std::any_of(samples_.begin(), samples_.begin() + static_cast<long>(n), [&](int s) { return s < value; });
}

bool FPSTracker::allBelow(int value, int sampleSize) const {
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(0, sampleSize)), samples_.size());
    return std::none_of(samples_.begin(), samples_.begin() + static_cast<long>(n), [&](int s) { return s >= value; });
}
