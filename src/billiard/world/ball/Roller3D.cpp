/*
 * Moves, sizes and turns the sphere's picture, and asks the filter to draw again only when the
 * drawn content changes. The filter's roller effect holds the last fraction and angles, which new
 * values are compared with.
 */
#include "billiard/world/ball/Roller3D.h"

#include <cmath>

#include "billiard/world/ball/BallShaderStuff.h"

Roller3D::Roller3D(std::unique_ptr<BallRollerFilter> filter)
    : platform::Image(filter->output()), filter_(std::move(filter)) {
    setTouchable(false);
    alignPivotToCenter();
}

namespace {
// The whole pixels of `value`; the rest into `frac`. Whether the rest changed.
bool split(double value, float& whole, double& frac) {
    // floor keeps the fraction in 0 to 1 for negative values too: -0.25 gives whole -1 and
    // fraction 0.75.
    const double f = std::floor(value);
    whole = static_cast<float>(f);
    if (frac == value - f) return false;
    frac = value - f;
    return true;
}
} // namespace

void Roller3D::setRollerX(double value) {
    float whole = 0;
    if (split(value, whole, filter_->rollerEffect().fracX)) filter_->invalidate();
    setX(whole);
}

void Roller3D::setRollerY(double value) {
    float whole = 0;
    if (split(value, whole, filter_->rollerEffect().fracY)) filter_->invalidate();
    setY(whole);
}

void Roller3D::updateRadius(double r) {
    // r has to be above 0, as w is a divisor below. For r 10.2, w is 22 and the edge fading 11.
    const float w = 2 * static_cast<float>(std::ceil(r));
    setWidth(w);
    setHeight(w);
    setPivot(w / 2, w / 2);
    filter_->setResolution(static_cast<float>(BallShaderStuff::SLOT_SIZE) / w);
    auto& e = filter_->rollerEffect();
    e.edgeFading = w / 2;
    e.fracOffsetMul = 1.0 / w;
    filter_->invalidate();
}

void Roller3D::updateRotation(double rX, double rY, double rZ) {
    auto& e = filter_->rollerEffect();
    if (e.rotationX == rX && e.rotationY == rY && e.rotationZ == rZ) return;
    e.rotationX = rX;
    e.rotationY = rY;
    e.rotationZ = rZ;
    filter_->invalidate();
}
