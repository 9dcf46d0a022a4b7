#include "utils/Rotation.h"

#include <cmath>

#include "utils/MoreMath.h"

Rotation::Rotation() { reset(); }

void Rotation::reset() {
    m_ = Mat3{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    update();
}

Rotation::Mat3 Rotation::multiply(const Mat3& a, const Mat3& b) {
    Mat3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
    return r;
}

Rotation::Mat3 Rotation::axisX(double deg) {
    const double c = std::cos(deg * MoreMath::DEG2RAD), s = std::sin(deg * MoreMath::DEG2RAD);
    return Mat3{{{1, 0, 0}, {0, c, -s}, {0, s, c}}};
}

Rotation::Mat3 Rotation::axisY(double deg) {
    const double c = std::cos(deg * MoreMath::DEG2RAD), s = std::sin(deg * MoreMath::DEG2RAD);
    return Mat3{{{c, 0, s}, {0, 1, 0}, {-s, 0, c}}};
}

Rotation::Mat3 Rotation::axisZ(double deg) {
    const double c = std::cos(deg * MoreMath::DEG2RAD), s = std::sin(deg * MoreMath::DEG2RAD);
    return Mat3{{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
}

void Rotation::rotate(double dx, double dy, double dz) {
    // Turning about the object's own axes is the same as composing on the right.
    m_ = multiply(m_, multiply(axisZ(dz), multiply(axisY(dy), axisX(dx))));
    update();
}

void Rotation::rotateLocal(double dx, double dy, double dz) {
    m_ = multiply(multiply(axisZ(dz), multiply(axisY(dy), axisX(dx))), m_);
    update();
}

void Rotation::update() {
    aX_ = {m_[0][0], m_[1][0], m_[2][0]};
    aY_ = {m_[0][1], m_[1][1], m_[2][1]};
    aZ_ = {m_[0][2], m_[1][2], m_[2][2]};
    auto unit = [](platform::Vec3 v) {
        const double l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        if (l > 0) v = {v.x / l, v.y / l, v.z / l};
        return v;
    };
    const platform::Vec3 x = unit(aX_), y = unit(aY_), z = unit(aZ_);
    if (x.z == 1.0 || x.z == -1.0) {
        // Straight up or down only the sum or difference of the x and z turns
        // is known; z is taken as 0. At y = -pi/2 the y axis sits at
        // (-sin x, cos x, 0), at y = +pi/2 at (sin x, cos x, 0).
        euler_ = {std::atan2(x.z == 1.0 ? -y.x : y.x, y.y), std::asin(-x.z), 0};
    } else {
        euler_ = {std::atan2(y.z, z.z), std::asin(std::fmax(-1.0, std::fmin(1.0, -x.z))), std::atan2(x.y, x.x)};
    }
}

std::string Rotation::toString() const {
    auto deg = [](double r) { return std::to_string(static_cast<long>(std::trunc(r * MoreMath::RAD2DEG))); };
    return "[" + deg(euler_.x) + ", " + deg(euler_.y) + ", " + deg(euler_.z) + "] ";
}
