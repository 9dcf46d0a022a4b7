#pragma once
#include <cstdint>
#include <map>
#include <optional>

class UserDataModel;

// What must hold before the player may enter a quick match: enough energy,
// the level and the cups a mode asks for, and a current cue with charge left.
// The first check that fails decides; nothing after it is looked at.
class GameRequirements {
public:
    enum class Outcome { Pass, NotEnoughEnergy, LevelTooLow, TooFewCups, CueExpired };

    static Outcome check(const UserDataModel& user, std::int32_t energyCost,
                         std::optional<std::int32_t> requiredLevel = std::nullopt,
                         std::optional<std::int32_t> requiredCups = std::nullopt);

    // The first cue never expires, and a cue with no charge entry is not
    // counted as expired; any other cue is expired below a charge of 1.
    static bool isCueExpired(std::int32_t cueId, const std::map<std::int32_t, std::int32_t>& charges);
    static constexpr std::int32_t FIRST_CUE = 1;
};
