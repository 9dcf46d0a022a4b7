/*
 * Evaluates sine, cosine and arctangent with fixed polynomials and no stored state. sin and cos
 * hand small arguments straight to a kernel; others pass through reduce, whose quadrant picks the
 * kernel and sign. atan shifts larger arguments towards a tabulated angle and adds that back, and
 * atan2 settles zeros, infinities and NaN before passing a ratio to it. The grouping of operations
 * is part of the result: regrouping a formula can change its last bits.
 */
#include "platform/physics/DetMath.h"

#include <cmath>
#include <cstdint>
#include <cstring>

// Written for this project from the textbook method: Cody-Waite reduction by
// pi/2 split into three parts, then odd and even minimax polynomials on
// [-pi/4, pi/4]; atan by reduction to |x| < 0.4375 around the points 0.5, 1
// and 1.5 with a minimax polynomial. The coefficients are the published
// minimax values for these intervals (as in the freely distributable Sun
// libm). Only +, -, *, / and sqrt-free comparisons are used; std::fmod and
// std::nearbyint are exact IEEE operations and give the same bits everywhere.

namespace platform {
namespace {

// A double has 53 bits, so 33 here leave 20 for n before the product rounds.
constexpr double PIO2_1 = 1.57079632673412561417e+00;  // first 33 bits of pi/2
constexpr double PIO2_2 = 6.07710050630396597660e-11;  // next 33 bits
constexpr double PIO2_3 = 2.02226624871116645580e-21;  // the rest
constexpr double INV_PIO2 = 6.36619772367581382433e-01;
constexpr double TWO_PI = 6.283185307179586;

double kernelSin(double x) {
    constexpr double S1 = -1.66666666666666324348e-01, S2 = 8.33333333332248946124e-03,
                     S3 = -1.98412698298579493134e-04, S4 = 2.75573137070700676789e-06,
                     S5 = -2.50507602534068634195e-08, S6 = 1.58969099521155010221e-10;
    const double z = x * x;
    const double v = z * x;
    const double r = S2 + z * (S3 + z * (S4 + z * (S5 + z * S6)));
    return x + v * (S1 + z * r);
}

double kernelCos(double x) {
    constexpr double C1 = 4.16666666666666019037e-02, C2 = -1.38888888888741095749e-03,
                     C3 = 2.48015872894767294178e-05, C4 = -2.75573143513906633035e-07,
                     C5 = 2.08757232129817482790e-09, C6 = -1.13596475577881948265e-11;
    const double z = x * x;
    const double r = z * (C1 + z * (C2 + z * (C3 + z * (C4 + z * (C5 + z * C6)))));
    const double hz = 0.5 * z;
    const double w = 1.0 - hz;
    // (1.0 - w) - hz recovers what rounding lost in 1.0 - hz.
    return w + (((1.0 - w) - hz) + z * r);
}

// x = n * pi/2 + r with |r| <= about pi/4; returns n mod 4.
int reduce(double x, double& r) {
    // TWO_PI is rounded, so larger arguments lose accuracy with size; in return n stays within the
    // exact range below.
    if (std::fabs(x) > 1e5) x = std::fmod(x, TWO_PI);
    // For x = 2, x * INV_PIO2 is about 1.273, so n = 1 and r is about 0.4292; sin then takes
    // kernelCos(r), about 0.909.
    const double n = std::nearbyint(x * INV_PIO2);
    double y = x - n * PIO2_1;  // exact for |n| < 2^20
    y = y - n * PIO2_2;
    y = y - n * PIO2_3;
    r = y;
    const long long k = static_cast<long long>(n);
    // % keeps the sign of k: -1 gives -1, then 3, the quadrant just below zero.
    return static_cast<int>(((k % 4) + 4) % 4);
}

} // namespace

double DetMath::sin(double x) {
    if (!std::isfinite(x)) return x - x;  // NaN
    if (std::fabs(x) < 0.7853981633974483) return kernelSin(x);
    double r;
    switch (reduce(x, r)) {
    case 0: return kernelSin(r);
    case 1: return kernelCos(r);
    case 2: return -kernelSin(r);
    default: return -kernelCos(r);
    }
}

double DetMath::cos(double x) {
    if (!std::isfinite(x)) return x - x;
    if (std::fabs(x) < 0.7853981633974483) return kernelCos(x);
    double r;
    switch (reduce(x, r)) {
    case 0: return kernelCos(r);
    case 1: return -kernelSin(r);
    case 2: return -kernelCos(r);
    default: return kernelSin(r);
    }
}

double DetMath::atan(double x) {
    constexpr double atanhi[] = {4.63647609000806093515e-01, 7.85398163397448278999e-01,
                                 9.82793723247329054082e-01, 1.57079632679489655800e+00};
    constexpr double atanlo[] = {2.26987774529616870924e-17, 3.06161699786838301793e-17,
                                 1.39033110312309984516e-17, 6.12323399573676603587e-17};
    constexpr double aT[] = {3.33333333333329318027e-01,  -1.99999999998764832476e-01,
                             1.42857142725034663711e-01,  -1.11111104054623557880e-01,
                             9.09088713343650656196e-02,  -7.69187620504482999495e-02,
                             6.66107313738753120669e-02,  -5.83357013379057348645e-02,
                             4.97687799461593236017e-02,  -3.65315727442169155270e-02,
                             1.62858201153657823623e-02};
    if (std::isnan(x)) return x;
    const bool neg = std::signbit(x);
    double ax = std::fabs(x);
    // From here on 1 / ax is far below the last bit of pi/2; infinity ends here too.
    if (ax >= 7.3786976294838206464e19) {  // 2^66
        const double z = atanhi[3] + atanlo[3];
        return neg ? -z : z;
    }
    int id;
    if (ax < 0.4375) {
        // The cubic term is below rounding here, and returning x keeps a negative zero.
        if (ax < 1.862645149230957e-09) return x;  // 2^-29
        id = -1;
    } else if (ax < 1.1875) {
        if (ax < 0.6875) {
            id = 0;
            // Uses atan(x) = atan(0.5) + atan((x - 0.5) / (1 + 0.5 * x)), with the fraction scaled
            // by two: 0.6 becomes 0.2 / 2.6, about 0.077, and 0.4636 + 0.0768 gives 0.5404.
            ax = (2.0 * ax - 1.0) / (2.0 + ax);
        } else {
            id = 1;
            ax = (ax - 1.0) / (ax + 1.0);
        }
    } else if (ax < 2.4375) {
        id = 2;
        ax = (ax - 1.5) / (1.0 + 1.5 * ax);
    } else {
        id = 3;
        // atan(x) is pi/2 + atan(-1 / x), and the new argument is below 0.4375 in size again.
        ax = -1.0 / ax;
    }
    const double z = ax * ax;
    const double w = z * z;
    const double s1 = z * (aT[0] + w * (aT[2] + w * (aT[4] + w * (aT[6] + w * (aT[8] + w * aT[10])))));
    const double s2 = w * (aT[1] + w * (aT[3] + w * (aT[5] + w * (aT[7] + w * aT[9]))));
    if (id < 0) {
        const double r = ax - ax * (s1 + s2);
        return neg ? -r : r;
    }
    // atanlo holds the part of the angle that atanhi rounds off; it joins the small terms first so
    // that it is not lost.
    const double r = atanhi[id] - ((ax * (s1 + s2) - atanlo[id]) - ax);
    return neg ? -r : r;
}

double DetMath::atan2(double y, double x) {
    constexpr double PI_LO = 1.2246467991473531772e-16;
    constexpr double PIO2 = 1.57079632679489655800e+00;
    if (std::isnan(x) || std::isnan(y)) return x + y;
    const bool yneg = std::signbit(y);
    const bool xneg = std::signbit(x);
    if (y == 0) {
        if (!xneg) return y;          // +-0 for x >= +0
        return yneg ? -PI : PI;       // x <= -0
    }
    if (x == 0) return yneg ? -PIO2 : PIO2;
    if (std::isinf(x)) {
        if (std::isinf(y)) {
            const double a = xneg ? 3.0 * PI / 4.0 : PI / 4.0;
            return yneg ? -a : a;
        }
        const double a = xneg ? PI : 0.0;
        return yneg ? -a : a;
    }
    if (std::isinf(y)) return yneg ? -PIO2 : PIO2;
    const double q = std::fabs(y / x);
    double z;
    // A ratio such as 1e300 / 1e-300 overflows to infinity, where the angle is pi/2.
    if (std::isinf(q)) z = PIO2;
    else if (q == 0 && xneg) z = 0;
    else z = atan(q);
    if (!xneg) return yneg ? -z : z;
    // The left half mirrors the right: y = 1, x = -1 gives z = pi/4 and r = 3 * pi/4. PI_LO
    // restores what PI rounds off.
    const double r = PI - (z - PI_LO);
    return yneg ? -r : r;
}

} // namespace platform
