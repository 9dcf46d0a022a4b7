/*
 * Stretches a one-unit bar to the distance of a target and turns its container to the target's
 * angle.
 */
#include "ui/tournament/ArrowSprite.h"

#include <cmath>

std::shared_ptr<ArrowSprite> ArrowSprite::create() {
    auto a = std::make_shared<ArrowSprite>();
    a->setName("arrow");
    a->bar_ = platform::Quad::create(1, THICKNESS, 0x0b1118);
    a->bar_->setPivotY(THICKNESS / 2);
    a->addChild(a->bar_);
    a->setTouchable(false);
    return a;
}

void ArrowSprite::pointTo(float dx, float dy) {
    // An offset of (30, 40) gives 50.
    length_ = std::hypot(dx, dy);
    bar_->setWidth(std::max(length_, 0.0f));
    setRotation(std::atan2(dy, dx));
}
