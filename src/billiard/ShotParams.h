#pragma once
#include <string>

#include "platform/physics/Vec2.h"

// A shot that was under way when the player left a running match: the last
// angle and power of its aiming recording and its spin.
struct ShotParams {
    int angle = -1;  // 0..9999, -1 when none
    int power = -1;  // 0..999, -1 when none
    platform::Vec2 spin;

    // From the JSON of an aiming recording ("a", "p", "spin"). Throws nothing;
    // unreadable text gives the defaults.
    static ShotParams fromJson(const std::string& json);
};
