#pragma once
#include <array>
#include <string>

#include "platform/physics/Vec3.h"

// The 3D orientation of a ball: a rotation matrix whose columns are the
// ball's own axes in world coordinates. Angles in are degrees; Euler angles
// out are radians.
class Rotation {
public:
    Rotation();

    void reset();
    // Turns about the object's own axes (as they were before the call), x first.
    void rotate(double dx = 0, double dy = 0, double dz = 0);
    // Turns about the fixed world axes, x first.
    void rotateLocal(double dx = 0, double dy = 0, double dz = 0);

    const platform::Vec3& aX() const { return aX_; }
    const platform::Vec3& aY() const { return aY_; }
    const platform::Vec3& aZ() const { return aZ_; }
    // x, y, z with M = Rz(z) * Ry(y) * Rx(x); y in -pi/2..pi/2.
    const platform::Vec3& eulerAngles() const { return euler_; }

    // "[x, y, z] " in whole degrees, truncated toward zero.
    std::string toString() const;

private:
    using Mat3 = std::array<std::array<double, 3>, 3>;
    static Mat3 multiply(const Mat3& a, const Mat3& b);
    static Mat3 axisX(double deg);
    static Mat3 axisY(double deg);
    static Mat3 axisZ(double deg);
    void update();

    Mat3 m_;
    platform::Vec3 aX_, aY_, aZ_, euler_;
};
