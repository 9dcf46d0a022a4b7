/*
 * Adds up frame time and fires the stored function each time the total reaches the delay, catching
 * up on several intervals within one frame until the count runs out or a clock detaches it.
 */
#include "platform/anim/DelayedCall.h"

#include <algorithm>

namespace platform {

DelayedCall::DelayedCall(std::function<void()> call, double delay, int repeatCount)
    : call_(std::move(call)), delay_(std::max(0.0, delay)), repeatCount_(repeatCount) {}

void DelayedCall::advanceTime(double seconds) {
    if (complete_) return;
    currentTime_ += seconds;
    const unsigned attached = detached_;
    while (!complete_ && currentTime_ >= delay_) {
        if (repeatCount_ == 1) {
            complete_ = true;
            auto fn = std::move(call_);
            call_ = nullptr;
            if (fn) fn();
            return;
        }
        if (repeatCount_ > 1) --repeatCount_;
        // Subtracting keeps the surplus: a 0.5 interval advanced by 1.2 fires twice and carries
        // 0.2.
        currentTime_ -= delay_;
        auto fn = call_;
        if (fn) fn();
        if (detached_ != attached) return;  // cancelled from inside the call
        if (delay_ <= 0.0) break;  // a zero interval fires once per frame
    }
}

} // namespace platform
