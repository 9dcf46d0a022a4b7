/*
 * Captures the sixteen balls as whole grid coordinates and pocket flags, and reads the same form
 * back from JSON. Rounding happens on the way in, so a snapshot holds the same numbers before and
 * after it is sent. A snapshot that fails one check is logged and dropped whole.
 */
#include "billiard/multi/WorldSnapshot.h"

#include <algorithm>
#include <cmath>

#include "Log.h"
#include "billiard/PoolGame.h"
#include "billiard/world/ball/Ball.h"
#include "platform/json/JsonParse.h"

std::int32_t WorldSnapshot::convertCoordinate(double value) {
    if (!std::isfinite(value)) return 0;
    // Rounds to the nearest step with halves going up: 2.5 becomes 3 and -2.5 becomes -2. The
    // clamp comes before the cast to bound what is converted.
    const double v = std::floor(value * XY_RESOLUTION + 0.5);
    const double limit = MAX_COORDINATE * 4 * XY_RESOLUTION;
    return static_cast<std::int32_t>(std::clamp(v, -limit, limit));
}

double WorldSnapshot::fixCoordinate(double value) {
    // Dividing by a double keeps the fraction that integer division would cut off.
    return convertCoordinate(value) / static_cast<double>(XY_RESOLUTION);
}

WorldSnapshot WorldSnapshot::make(const PoolGame& game) {
    WorldSnapshot s;
    for (int i = 0; i < 16; ++i) {
        const Ball& b = game.ball(i);
        // Each ball takes two neighbouring places, x then y: ball 8 is at 16 and 17, and its flag
        // at 8.
        s.bxy[static_cast<std::size_t>(2 * i)] = convertCoordinate(b.x());
        s.bxy[static_cast<std::size_t>(2 * i + 1)] = convertCoordinate(b.y());
        s.bip[static_cast<std::size_t>(i)] = b.isInPocket ? 1 : 0;
    }
    return s;
}

std::optional<WorldSnapshot> WorldSnapshot::fromJson(std::string_view text) {
    auto o = platform::parseJson(text);
    if (!o) {
        Log::e("WorldSnapshot: not JSON; dropped");
        return std::nullopt;
    }
    return fromObject(*o);
}

std::optional<WorldSnapshot> WorldSnapshot::fromObject(const nlohmann::json& o) {
    auto bad = [](const char* what) -> std::optional<WorldSnapshot> {
        Log::e(std::string("WorldSnapshot: ") + what + "; dropped");
        return std::nullopt;
    };
    if (!o.is_object()) return bad("not an object");
    const auto bxy = o.find("bxy"), bip = o.find("bip");
    if (bxy == o.end() || bip == o.end() || !bxy->is_array() || !bip->is_array()) return bad("\"bxy\" or \"bip\" missing");
    if (bxy->size() != 32 || bip->size() != 16) return bad("wrong lengths");
    WorldSnapshot s;
    const double limit = MAX_COORDINATE * XY_RESOLUTION;
    for (std::size_t i = 0; i < 32; ++i) {
        const auto& v = (*bxy)[i];
        if (!v.is_number()) return bad("a position that is not a number");
        const double d = v.get<double>();
        // 12.0 is accepted as 12, but 12.5 lies between grid steps and drops the snapshot.
        if (!std::isfinite(d) || d != std::floor(d) || std::abs(d) > limit) return bad("a position off the grid or the table");
        s.bxy[i] = static_cast<std::int32_t>(d);
    }
    for (std::size_t i = 0; i < 16; ++i) {
        const auto& v = (*bip)[i];
        // Flags may come as booleans or numbers; both are stored as 0 or 1, so toJson writes
        // numbers.
        if (v.is_boolean()) {
            s.bip[i] = v.get<bool>() ? 1 : 0;
        } else if (v.is_number() && (v.get<double>() == 0 || v.get<double>() == 1)) {
            s.bip[i] = static_cast<std::int32_t>(v.get<double>());
        } else {
            return bad("a pocket flag that is not 0 or 1");
        }
    }
    return s;
}

nlohmann::json WorldSnapshot::toJson() const { return {{"bxy", bxy}, {"bip", bip}}; }
