/*
 * Doubles the minimum wait with each ban counted in g_bans: 10, 20, 40, 80, 160, then 300.
 */
#include "startup/BanDelay.h"

#include <algorithm>
#include <cmath>

namespace {
int g_bans = 0;
}

double BanDelay::floor() {
    double f = FIRST_FLOOR;
    for (int i = 0; i < g_bans && f < MAX_FLOOR; ++i) f *= 2;
    return std::min(f, MAX_FLOOR);
}

double BanDelay::next(std::optional<double> seconds) {
    // Read before counting, so the first ban gets 10.
    const double f = floor();
    ++g_bans;
    if (!seconds || !std::isfinite(*seconds) || *seconds < f) return f;
    return *seconds;
}

void BanDelay::reset() { g_bans = 0; }
