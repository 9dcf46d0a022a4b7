#include "billiard/world/ball/Roller3D.h"

#include <cmath>

#include "billiard/world/ball/BallShaderStuff.h"

Roller3D::Roller3D(std::unique_ptr<BallRollerFilter> filter)
    : platform::Image(filter->output()), filter_(std::move(filter)) {
    setTouchable(false);
    alignPivotToCenter();
}

void Roller3D::setRollerX(double value) {
    const double f = std::floor(value);
    setX(static_cast<float>(f));
    if (filter_->rollerEffect().fracX != value - f) {
        filter_->rollerEffect().fracX = value - f;
        filter_->invalidate();
    }
}

void Roller3D::setRollerY(double value) {
    const double f = std::floor(value);
    setY(static_cast<float>(f));
    if (filter_->rollerEffect().fracY != value - f) {
        filter_->rollerEffect().fracY = value - f;
        filter_->invalidate();
    }
}

void Roller3D::updateRadius(double r) {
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
