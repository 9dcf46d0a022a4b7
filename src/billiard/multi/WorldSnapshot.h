#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

class BallList;
class PoolGame;

// The positions of all sixteen balls as the room carries them: x then y of
// each ball in 1/128 table unit ("bxy"), and whether each is in a pocket ("bip").
class WorldSnapshot {
public:
    static constexpr int XY_RESOLUTION = 128;
    // No ball can lie further out than this, in table units.
    static constexpr double MAX_COORDINATE = 16;

    std::array<std::int32_t, 32> bxy{};
    std::array<std::int32_t, 16> bip{};

    // The nearest grid step, a half going up: 0.75 -> 96, -1.5/128 -> -1.
    static std::int32_t convertCoordinate(double value);
    // The coordinate moved onto the grid.
    static double fixCoordinate(double value);

    // The match's balls in ball-index order; a pocketed ball keeps the
    // coordinates its body holds.
    static WorldSnapshot make(const PoolGame& game);
    // Reads a snapshot: exactly 32 and 16 whole numbers, positions within
    // the table's reach, flags 0 or 1 (or true and false). Anything else is
    // logged and gives none.
    static std::optional<WorldSnapshot> fromJson(std::string_view text);
    static std::optional<WorldSnapshot> fromObject(const nlohmann::json& o);

    nlohmann::json toJson() const;
    std::string toString() const { return toJson().dump(); }
    bool operator==(const WorldSnapshot&) const = default;
};
