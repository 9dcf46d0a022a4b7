#pragma once

namespace platform {

// The project's own sin, cos and atan2: the same bits from every compiler,
// library and machine (plain double arithmetic, no fused multiply-add, no
// call into the system's maths library), so that two devices simulate a shot
// alike. Everything that feeds the simulation uses these. Accuracy is within
// about one unit in the last place for arguments up to 1e5 in size.
class DetMath {
public:
    static constexpr double PI = 3.141592653589793;
    static double sin(double x);
    static double cos(double x);
    // The angle of (x, y) in -pi..pi, with the usual treatment of zeros,
    // infinities and NaN.
    static double atan2(double y, double x);
    static double atan(double x);
};

} // namespace platform
