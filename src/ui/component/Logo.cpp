/*
 * Fades a logo and two additive shines in, and later out, with tweens. fadeIn() keeps the logo's
 * tween so that animate() can tell how much of it is left. The tweens run on the main clock, not
 * inside the container, so dispose() takes them off before the pictures go.
 */
#include "ui/component/Logo.h"

#include <algorithm>

#include "platform/anim/Transitions.h"
#include "ui/component/UIImages.h"
#include "ui/component/UITween.h"

Logo::Logo() {
    logo_ = UIImages::image("logo_sorvex");
    shine1_ = UIImages::image("logo_shine");
    shine2_ = UIImages::image("logo_shine");
    for (auto& i : {logo_, shine1_, shine2_}) {
        i->alignPivotToCenter();
        i->setAlpha(0);
        addChild(i);
    }
    // The shines play over the logo's letters.
    setLayoutRole(platform::LayoutRole::Picture);
    // Pivots are centred, so these are offsets between the shines' middles and the logo's.
    shine1_->setPosition(-80, -75);
    shine2_->setPosition(39, -70);
    shine1_->setBlendMode(platform::BlendMode::Add);
    shine2_->setBlendMode(platform::BlendMode::Add);
}

void Logo::fadeIn() {
    using platform::Transitions;
    fadeIn_ = UITween::to(logo_, 1, Transitions::LINEAR, UITween::Prop::Alpha, 1);
    UITween::to(shine1_, 0.3, Transitions::LINEAR, UITween::Prop::Alpha, 1);
    UITween::to(shine2_, 0.3, Transitions::LINEAR, UITween::Prop::Alpha, 1);
}

void Logo::animate(double delay, std::function<void()> finishCallback) {
    using platform::Transitions;
    auto& clock = platform::FrameClock::main();
    // Ends the shines' fade-in, which would fight the tweens below. The logo's own is left to
    // finish.
    for (auto& i : {shine1_, shine2_}) clock.removeTweens(i.get());
    // If 0.4 s of the 1 s fade-in has run, 0.6 s is left: a delay of 0.2 then becomes 0.6, while a
    // delay of 2 stays 2.
    const double fadeInLeft =
        fadeIn_ && !fadeIn_->isComplete() ? fadeIn_->totalTime() - std::max(0.0, fadeIn_->currentTime()) : 0;
    UITween::to(logo_, 1, Transitions::LINEAR, UITween::Prop::Alpha, 0)
        ->setDelay(std::max(delay, fadeInLeft))
        .onComplete(std::move(finishCallback));
    // Without a delay the shines would get tweens of no length, so they take their end state at
    // once.
    if (delay <= 0) {
        shine1_->setAlpha(0), shine1_->setY(50);
        shine2_->setAlpha(0), shine2_->setY(-36);
        return;
    }
    UITween::to(shine1_, delay * 0.6, Transitions::LINEAR, UITween::Prop::Alpha, 0);
    UITween::to(shine1_, delay * 0.6, Transitions::LINEAR, UITween::Prop::Y, 50);
    UITween::to(shine2_, delay * 0.6, Transitions::LINEAR, UITween::Prop::Alpha, 0);
    UITween::to(shine2_, delay * 0.6, Transitions::LINEAR, UITween::Prop::Y, -36);
}

void Logo::dispose() {
    auto& clock = platform::FrameClock::main();
    for (auto& i : {logo_, shine1_, shine2_}) clock.removeTweens(i.get());
    platform::Container::dispose();
}
