/*
 * Moves a set of properties from their starting values to their end values along an easing curve,
 * one advance at a time. Time runs from minus the delay up to the total time; reaching the end
 * either begins another pass or completes the tween. Time left over from a pass is fed back into
 * advanceTime, so long frames lose nothing.
 */
#include "platform/anim/Tween.h"

#include <algorithm>
#include <cmath>

namespace platform {

// The lower bound keeps the division by totalTime_ valid for a zero duration.
Tween::Tween(const void* target, double totalTime, const std::string& transition)
    : target_(target), totalTime_(std::max(0.0001, totalTime)), transition_(transition),
      easing_(Transitions::get(transition)) {}

Tween& Tween::animate(Getter get, Setter set, double endValue) {
    // The start of 0 is a placeholder; the getter is read when the first pass leaves its delay.
    properties_.push_back(Property{std::move(get), std::move(set), 0, endValue});
    return *this;
}

Tween& Tween::animate(double* property, double endValue) {
    return animate([property] { return *property; }, [property](double v) { *property = v; }, endValue);
}

Tween& Tween::setDelay(double seconds) {
    // Takes back the old delay before applying the new one, keeping time already run: at -2 with a
    // delay of 2, setting 0.5 gives -0.5.
    currentTime_ = currentTime_ + delay_ - seconds;
    delay_ = seconds;
    return *this;
}
Tween& Tween::setRepeatCount(int count) { repeatCount_ = count; return *this; }
Tween& Tween::setRepeatDelay(double seconds) { repeatDelay_ = seconds; return *this; }
Tween& Tween::setReverse(bool reverse) { reverse_ = reverse; return *this; }
Tween& Tween::setRoundToInt(bool round) { roundToInt_ = round; return *this; }
Tween& Tween::onStart(Callback cb) { onStart_ = std::move(cb); return *this; }
Tween& Tween::onUpdate(Callback cb) { onUpdate_ = std::move(cb); return *this; }
Tween& Tween::onRepeat(Callback cb) { onRepeat_ = std::move(cb); return *this; }
Tween& Tween::onComplete(Callback cb) { onComplete_ = std::move(cb); return *this; }

bool Tween::isComplete() const { return complete_; }

void Tween::advanceTime(double seconds) {
    if (complete_ || seconds == 0.0 || (repeatCount_ == 1 && currentTime_ == totalTime_)) return;

    // A callback that removes this tween from its clock ends the advance there.
    const unsigned attached = detached_;
    const double previousTime = currentTime_;
    // Any delay still to run is included, as the current time is then negative. At 0.8 of 1.0, a
    // step of 0.5 carries over 0.3.
    const double restTime = totalTime_ - currentTime_;
    const double carryOver = seconds > restTime ? seconds - restTime : 0.0;
    currentTime_ += seconds;

    // Still inside the delay (currentTime counts up from -delay).
    if (currentTime_ <= 0.0) return;
    if (currentTime_ > totalTime_) currentTime_ = totalTime_;

    if (previousTime <= 0.0 && currentTime_ >= 0.0) {
        // Later passes reuse the first starting values, so each repeat covers the same range.
        if (pass_ == 0)
            for (auto& p : properties_) p.start = p.get();
        if (pass_ == 0 && onStart_) onStart_();
        if (detached_ != attached) return;
    }

    const double ratio = currentTime_ / totalTime_;
    const bool backwards = reverse_ && (pass_ % 2 == 1);
    progress_ = backwards ? easing_(1.0 - ratio) : easing_(ratio);
    for (auto& p : properties_) {
        double v = p.start + progress_ * (p.end - p.start);
        if (roundToInt_) v = std::round(v);
        p.set(v);
    }
    if (onUpdate_) onUpdate_();
    if (detached_ != attached) return;

    if (previousTime < totalTime_ && currentTime_ >= totalTime_) {
        if (repeatCount_ == 0 || repeatCount_ > 1) {
            currentTime_ = -repeatDelay_;
            ++pass_;
            if (repeatCount_ > 1) --repeatCount_;
            if (onRepeat_) onRepeat_();
            if (detached_ != attached) return;
        } else {
            complete_ = true;
            Callback done = onComplete_;  // the callback may drop this tween
            if (done) done();
            return;
        }
    }
    if (carryOver > 0.0 && !complete_) {
        // An endless tween only needs the remainder of whole periods; the
        // periods skipped still count, so a reversing tween keeps its direction.
        const double period = totalTime_ + repeatDelay_;
        double rest = carryOver;
        if (repeatCount_ == 0 && rest > period) {
            const double whole = std::floor(rest / period);
            rest -= whole * period;
            // Only parity matters once the first pass is over. With a period of 1, a rest of 5.3
            // skips 5 periods, adds 1 and leaves 0.3.
            pass_ += static_cast<int>(std::fmod(whole, 2.0));
        }
        advanceTime(rest);
    }
}

} // namespace platform
