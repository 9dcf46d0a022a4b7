#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/anim/IAnimatable.h"
#include "platform/anim/Transitions.h"

namespace platform {

// Animates numeric properties from their value when the tween starts (after
// its delay) to the given end values over `totalTime` seconds.
class Tween : public IAnimatable {
public:
    using Getter = std::function<double()>;
    using Setter = std::function<void(double)>;
    using Callback = std::function<void()>;

    // `target` identifies the animated object for `FrameClock::removeTweens`.
    Tween(const void* target, double totalTime, const std::string& transition = Transitions::LINEAR);

    // Adds a property: read with `get` at the start, written with `set` each frame.
    Tween& animate(Getter get, Setter set, double endValue);
    // Convenience for a plain double the caller keeps alive for the tween's life.
    Tween& animate(double* property, double endValue);

    Tween& setDelay(double seconds);
    // 1 plays once, n plays n times, 0 repeats for ever.
    Tween& setRepeatCount(int count);
    Tween& setRepeatDelay(double seconds);
    // Every other repetition plays backwards.
    Tween& setReverse(bool reverse);
    Tween& setRoundToInt(bool round);
    Tween& onStart(Callback cb);
    Tween& onUpdate(Callback cb);
    Tween& onRepeat(Callback cb);
    Tween& onComplete(Callback cb);

    void advanceTime(double seconds) override;
    bool isComplete() const override;
    void removedFromClock() override { ++detached_; }

    const void* target() const { return target_; }
    double totalTime() const { return totalTime_; }
    double currentTime() const { return currentTime_; }
    double delay() const { return delay_; }
    int repeatCount() const { return repeatCount_; }
    // Eased progress of the current pass, 0..1 (beyond for Back/Elastic curves).
    double progress() const { return progress_; }
    const std::string& transitionName() const { return transition_; }

private:
    struct Property {
        Getter get;
        Setter set;
        double start = 0;
        double end = 0;
    };

    const void* target_;
    double totalTime_;
    double currentTime_ = 0;
    double delay_ = 0;
    double progress_ = 0;
    std::string transition_;
    Transitions::Easing easing_;
    int repeatCount_ = 1;
    double repeatDelay_ = 0;
    bool reverse_ = false;
    bool roundToInt_ = false;
    int pass_ = 0;
    bool complete_ = false;
    unsigned detached_ = 0;
    std::vector<Property> properties_;
    Callback onStart_, onUpdate_, onRepeat_, onComplete_;
};

} // namespace platform
