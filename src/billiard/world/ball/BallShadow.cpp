/*
 * Places a ball's shadow picture. Radius, light and position take effect only at the next
 * update(), opacity at once.
 */
#include "billiard/world/ball/BallShadow.h"

#include <cmath>

BallShadow::BallShadow(platform::TexturePtr texture) : image_(platform::Image::create(std::move(texture))) {
    image_->setTouchable(false);
    setAlpha(1);
}

void BallShadow::setAlpha(double value) {
    alpha_ = value;
    image_->setAlpha(static_cast<float>(value / 2));
}

void BallShadow::update() {
    image_->setRotation(0);
    const auto w = static_cast<float>(radius_ * (4 + distance_)), h = static_cast<float>(4 * radius_);
    image_->setWidth(w);
    image_->setHeight(h);
    // With radius 10 and distance 2 the picture is 60 by 40 and its pivot (15, 20).
    image_->setPivot(w * 0.25f, h * 0.5f);
    image_->setRotation(static_cast<float>(angle_));
    image_->setPosition(static_cast<float>(x - radius_ * std::cos(angle_)),
                        static_cast<float>(y - radius_ * std::sin(angle_)));
}
