/*
 * Sets three dots in a V shape around the middle of the area and bounces them with one tween each.
 * The tweens live on the main frame clock, so dispose has to take them off it.
 */
#include "ui/component/TinyLoadingIndicator.h"

#include <cmath>

#include "platform/anim/Transitions.h"
#include "ui/component/UIImages.h"
#include "ui/component/UITween.h"

TinyLoadingIndicator::TinyLoadingIndicator(float width, float height) : w_(width), h_(height) {
    dots_ = platform::Container::create();
    const float xs[3] = {0, 18, 36}, ys[3] = {0, 15, 0};
    for (int i = 0; i < 3; ++i) {
        dot_[i] = UIImages::image("white-dot");
        dot_[i]->setPosition(xs[i], ys[i]);
        dots_->addChild(dot_[i]);
    }
    // The group is 51 x 30 whatever the dot picture's size.
    dots_->setPivot(51.0f / 2, 30.0f / 2);
    dots_->setPosition(std::floor(width / 2), std::floor(height / 2));
    addChild(dots_);
}

void TinyLoadingIndicator::start() {
    for (int i = 0; i < 3; ++i) {
        // The outer dots go from 0 to 15 and the middle one from 15 to 0, so it moves against its
        // neighbours.
        auto t = UITween::to(dot_[i], 0.2, platform::Transitions::LINEAR, UITween::Prop::Y, i == 1 ? 0 : 15);
        t->setRepeatCount(0).setReverse(true);
    }
}

void TinyLoadingIndicator::dispose() {
    for (auto& d : dot_) platform::FrameClock::main().removeTweens(d.get());
    platform::Container::dispose();
}
