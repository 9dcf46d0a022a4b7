#pragma once
#include <functional>
#include <string>
#include <vector>

namespace platform {

// Named easing curves: f(0) = 0 and f(1) = 1 for progress 0..1. "linear" is
// the default; "easeIn"/"easeOut" are cubic; the Back, Elastic and Bounce
// families and the Penner set (Quad, Cubic, Quart, Quint, Sine, Expo, Circ)
// are available under their usual names ("easeInQuad", "easeOutSine", ...).
class Transitions {
public:
    using Easing = std::function<double(double)>;

    // The named curve; an unknown name gives linear.
    static const Easing& get(const std::string& name);
    static bool has(const std::string& name);
    // Registers or replaces a curve.
    static void registerEasing(const std::string& name, Easing easing);
    static std::vector<std::string> names();

    static constexpr const char* LINEAR = "linear";
    static constexpr const char* EASE_IN = "easeIn";
    static constexpr const char* EASE_OUT = "easeOut";
    static constexpr const char* EASE_IN_OUT = "easeInOut";
    static constexpr const char* EASE_OUT_IN = "easeOutIn";
    static constexpr const char* EASE_IN_BACK = "easeInBack";
    static constexpr const char* EASE_OUT_BACK = "easeOutBack";
    static constexpr const char* EASE_IN_OUT_BACK = "easeInOutBack";
    static constexpr const char* EASE_OUT_IN_BACK = "easeOutInBack";
    static constexpr const char* EASE_IN_ELASTIC = "easeInElastic";
    static constexpr const char* EASE_OUT_ELASTIC = "easeOutElastic";
    static constexpr const char* EASE_IN_OUT_ELASTIC = "easeInOutElastic";
    static constexpr const char* EASE_OUT_IN_ELASTIC = "easeOutInElastic";
    static constexpr const char* EASE_IN_BOUNCE = "easeInBounce";
    static constexpr const char* EASE_OUT_BOUNCE = "easeOutBounce";
    static constexpr const char* EASE_IN_OUT_BOUNCE = "easeInOutBounce";
    static constexpr const char* EASE_OUT_IN_BOUNCE = "easeOutInBounce";
};

} // namespace platform
