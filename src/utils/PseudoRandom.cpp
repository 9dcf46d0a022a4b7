#include "utils/PseudoRandom.h"

#include <cmath>
#include <cstdint>

double PseudoRandom::HACK_SEED = 0;

namespace {
// Truncates toward zero and keeps the low 32 bits, as a signed value; NaN and
// infinities give 0. Seeds can be far larger than 32 bits.
std::int32_t toInt32(double v) {
    if (!std::isfinite(v)) return 0;
    double t = std::trunc(v);
    double m = std::fmod(t, 4294967296.0);  // exact for doubles
    if (m < 0) m += 4294967296.0;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(m));
}
} // namespace

double PseudoRandom::makeNormal(double seed) {
    std::uint32_t x = static_cast<std::uint32_t>(toInt32(seed));
    x ^= x << 21;
    x ^= x >> 3;
    x ^= x << 4;
    const std::int32_t s = static_cast<std::int32_t>(x);
    const double k = 4.656612875245797e-10;
    return s > 0 ? s * k : s * -k;
}

double PseudoRandom::makeSigned(double seed) { return makeNormal(seed); }
