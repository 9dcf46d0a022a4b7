/*
 * Animates the alpha of display objects on the main frame clock, either as an endless sine pulse
 * or as a single tween to a target value. Both hold the object weakly, so a running animation does
 * not keep it alive.
 */
#include "utils/MoreTween.h"

#include <cmath>

#include "platform/anim/FrameClock.h"
#include "utils/MoreMath.h"

PulseFader::PulseFader(std::weak_ptr<platform::DisplayObject> target, double loopTime, double alphaMin_,
                       double alphaMax_)
    : alphaMin(alphaMin_), alphaMax(alphaMax_), target_(std::move(target)), loopTime_(loopTime) {}

void PulseFader::advanceTime(double seconds) {
    time_ += seconds;
    auto o = target_.lock();
    // A loop time of zero or less leaves the alpha untouched and keeps the division below valid.
    if (!o || loopTime_ <= 0) return;
    // Shifts the sine from -1..1 to 0..1. With a loop time of 2, second 1 gives 1, second 3 gives
    // 0, and second 4 completes the pulse.
    const double frac = 0.5 + 0.5 * std::sin(MoreMath::PI * time_ / loopTime_);
    o->setAlpha(static_cast<float>(MoreMath::lerp(alphaMin, alphaMax, frac)));
}

std::shared_ptr<PulseFader> MoreTween::pulseFade(const std::shared_ptr<platform::DisplayObject>& o, double time,
                                                 PulseParams params) {
    auto pulse = std::make_shared<PulseFader>(o, time, params.alphaMin, params.alphaMax);
    platform::FrameClock::main().add(pulse);
    return pulse;
}

namespace {
// The tween reaches the object only while it lives.
std::shared_ptr<platform::Tween> alphaTween(const std::shared_ptr<platform::DisplayObject>& o, double time,
                                            double alpha, const char* easing) {
    auto& clock = platform::FrameClock::main();
    // Without this an earlier fade would go on writing the same alpha, and a pending fadeOut could
    // still remove the object after a later fadeTo.
    clock.removeTweens(o.get());
    std::weak_ptr<platform::DisplayObject> weak = o;
    auto t = clock.tween(o.get(), time, easing);
    t->animate([weak] { auto p = weak.lock(); return p ? static_cast<double>(p->alpha()) : 0.0; },
               [weak](double v) {
                   if (auto p = weak.lock()) p->setAlpha(static_cast<float>(v));
               },
               alpha);
    return t;
}
} // namespace

void MoreTween::fadeTo(const std::shared_ptr<platform::DisplayObject>& o, double time, double alpha) {
    if (o) alphaTween(o, time, alpha, platform::Transitions::LINEAR);
}

void MoreTween::fadeOut(const std::shared_ptr<platform::DisplayObject>& o, double time) {
    if (!o) return;
    std::weak_ptr<platform::DisplayObject> weak = o;
    // Removal hangs on completion, so a fade that is dropped midway leaves the object in its
    // parent.
    alphaTween(o, time, 0, platform::Transitions::EASE_OUT)->onComplete([weak] {
        if (auto p = weak.lock()) p->removeFromParent(true);
    });
}
