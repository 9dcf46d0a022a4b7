/*
 * Holds a table of easing functions by name, built on first use and shared by lookup, registration
 * and listing. A few curves are written out by hand; the rest are derived from an ease-in curve by
 * mirroring it and by joining two curves at the midpoint. The derived curves meet without a jump
 * only because their parts run from 0 to 1.
 */
#include "platform/anim/Transitions.h"

#include <cmath>
#include <map>

namespace platform {
namespace {

constexpr double PI = 3.141592653589793;
using Easing = Transitions::Easing;

double easeIn(double t) { return t * t * t; }
double easeOut(double t) { double u = t - 1.0; return u * u * u + 1.0; }
// Dips below 0 before rising, about -0.088 at t = 0.5, so an animated value briefly moves away
// from its goal. The out version overshoots to about 1.088 there.
double easeInBack(double t) { const double s = 1.70158; return t * t * ((s + 1.0) * t - s); }
double easeOutBack(double t) { const double s = 1.70158; double u = t - 1.0; return u * u * ((s + 1.0) * u + s) + 1.0; }
double easeInElastic(double t) {
    // The formula leaves a residue of about -0.0005 at t = 0, so the end points are returned
    // exactly.
    if (t == 0.0 || t == 1.0) return t;
    const double p = 0.3, s = p / 4.0;
    double u = t - 1.0;
    return -1.0 * std::pow(2.0, 10.0 * u) * std::sin((u - s) * (2.0 * PI) / p);
}
double easeOutElastic(double t) {
    if (t == 0.0 || t == 1.0) return t;
    // s is a quarter of the period p, which makes the sine -1 at t = 0 and the result start at 0.
    const double p = 0.3, s = p / 4.0;
    return std::pow(2.0, -10.0 * t) * std::sin((t - s) * (2.0 * PI) / p) + 1.0;
}
double easeOutBounce(double t) {
    const double s = 7.5625, p = 2.75;
    // Four parabolas of equal steepness meet at height 1. Since s equals p squared, the first
    // reaches 1 at t = 1/p; the later ones bottom out at 0.75, 0.9375 and 0.984375.
    if (t < 1.0 / p) return s * t * t;
    if (t < 2.0 / p) { t -= 1.5 / p; return s * t * t + 0.75; }
    if (t < 2.5 / p) { t -= 2.25 / p; return s * t * t + 0.9375; }
    t -= 2.625 / p;
    return s * t * t + 0.984375;
}
double easeInBounce(double t) { return 1.0 - easeOutBounce(1.0 - t); }

// Joins an in-curve on the first half and an out-curve on the second.
Easing combine(Easing first, Easing second) {
    return [first, second](double t) {
        // Each half is stretched to the full 0..1 range and scaled back by half: with easeIn
        // first, t = 0.25 gives 0.5 * 0.125 = 0.0625.
        if (t < 0.5) return 0.5 * first(t * 2.0);
        return 0.5 * second((t - 0.5) * 2.0) + 0.5;
    };
}

// Penner's families from an ease-in curve.
void addFamily(std::map<std::string, Easing>& m, const std::string& name, Easing in) {
    // Turns the curve by half a turn: for Quad, t = 0.5 gives 1 - 0.25 = 0.75.
    Easing out = [in](double t) { return 1.0 - in(1.0 - t); };
    m["easeIn" + name] = in;
    m["easeOut" + name] = out;
    m["easeInOut" + name] = combine(in, out);
    m["easeOutIn" + name] = combine(out, in);
}

std::map<std::string, Easing>& registry() {
    static std::map<std::string, Easing> m = [] {
        std::map<std::string, Easing> r;
        r["linear"] = [](double t) { return t; };
        r["easeIn"] = easeIn;
        r["easeOut"] = easeOut;
        r["easeInOut"] = combine(easeIn, easeOut);
        r["easeOutIn"] = combine(easeOut, easeIn);
        r["easeInBack"] = easeInBack;
        r["easeOutBack"] = easeOutBack;
        r["easeInOutBack"] = combine(easeInBack, easeOutBack);
        r["easeOutInBack"] = combine(easeOutBack, easeInBack);
        r["easeInElastic"] = easeInElastic;
        r["easeOutElastic"] = easeOutElastic;
        r["easeInOutElastic"] = combine(easeInElastic, easeOutElastic);
        r["easeOutInElastic"] = combine(easeOutElastic, easeInElastic);
        r["easeInBounce"] = easeInBounce;
        r["easeOutBounce"] = easeOutBounce;
        r["easeInOutBounce"] = combine(easeInBounce, easeOutBounce);
        r["easeOutInBounce"] = combine(easeOutBounce, easeInBounce);
        addFamily(r, "Quad", [](double t) { return t * t; });
        addFamily(r, "Cubic", [](double t) { return t * t * t; });
        addFamily(r, "Quart", [](double t) { return t * t * t * t; });
        addFamily(r, "Quint", [](double t) { return t * t * t * t * t; });
        addFamily(r, "Sine", [](double t) { return 1.0 - std::cos(t * PI / 2.0); });
        // The power alone would give about 0.001 at t = 0, so the start is pinned to 0.
        addFamily(r, "Expo", [](double t) { return t == 0.0 ? 0.0 : std::pow(2.0, 10.0 * (t - 1.0)); });
        addFamily(r, "Circ", [](double t) { return 1.0 - std::sqrt(1.0 - t * t); });
        return r;
    }();
    return m;
}

} // namespace

const Transitions::Easing& Transitions::get(const std::string& name) {
    auto& m = registry();
    auto it = m.find(name);
    // The returned reference stays valid because entries are never erased, but registering the
    // same name again changes the function behind it.
    if (it == m.end()) return m.at("linear");
    return it->second;
}

bool Transitions::has(const std::string& name) { return registry().count(name) > 0; }

void Transitions::registerEasing(const std::string& name, Easing easing) { registry()[name] = std::move(easing); }

std::vector<std::string> Transitions::names() {
    std::vector<std::string> out;
    for (auto& [k, v] : registry()) out.push_back(k);
    return out;
}

} // namespace platform
