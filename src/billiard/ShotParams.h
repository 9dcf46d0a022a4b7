#pragma once
#include <optional>
#include <string>

#include "platform/physics/Vec2.h"

// A shot that was under way when the player left a running match: the last
// angle and power of its aiming recording and its spin.
struct ShotParams {
    int angle = -1;  // 0..9999, -1 when none
    int power = -1;  // 0..999, -1 when none
    platform::Vec2 spin;  // each part within -1..1

    // From the JSON of an aiming recording ("a", "p", "spin"). Missing keys
    // and arrays without a set entry give the defaults; anything a recording
    // cannot hold (text that is not an object, a key of the wrong kind, a
    // number that is not finite, an angle or power beyond its range, a spin
    // outside -1..1) makes the whole recording unreadable: no value.
    static std::optional<ShotParams> fromJson(const std::string& json);
};
