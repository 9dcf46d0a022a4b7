/*
 * Stretches one picture into a line of the aim guide, converting table units to pixels on each
 * update.
 */
#include "ui/hud/aiming/Line.h"

#include <cmath>

#include "ui/component/UIImages.h"

Line::Line(double thickness, std::uint32_t tint, double alpha, double drawScale)
    : platform::Image(UIImages::texture("aimmarker-line")), thickness_(thickness), drawScale_(drawScale) {
    setTint(tint);
    setAlpha(static_cast<float>(alpha));
    setSize(quadWidth(), static_cast<float>(thickness_));
    setPivot(0, static_cast<float>(thickness_ / 2));
    setTouchable(false);
    setBlendMode(platform::BlendMode::Add);
}

void Line::updateLine(const platform::Vec2& position, double length, double orientation) {
    start_ = position;
    length_ = length;
    orientation_ = orientation;
    setRotation(0);
    setPosition(static_cast<float>(position.x * drawScale_), static_cast<float>(position.y * drawScale_));
    // The width takes the absolute length and the sign goes into the x scale, which mirrors the
    // picture about its start. At 100 pixels per unit, a length of -2 gives 200 pixels running
    // backwards. The thickness is not scaled.
    setSize(static_cast<float>(std::abs(length) * drawScale_), static_cast<float>(thickness_));
    setScaleX(length < 0 ? -1.f : 1.f);
    setRotation(static_cast<float>(orientation));
}
