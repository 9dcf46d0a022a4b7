#include "ui/mainmenu/GameRequirements.h"

#include "data/model/UserDataModel.h"

GameRequirements::Outcome GameRequirements::check(const UserDataModel& user, std::int32_t energyCost,
                                                  std::optional<std::int32_t> requiredLevel,
                                                  std::optional<std::int32_t> requiredCups) {
    if (user.energy < energyCost) return Outcome::NotEnoughEnergy;
    // The record's level and cups are unsigned; compare in a wider type so a
    // negative requirement from the configuration cannot wrap around.
    if (requiredLevel && static_cast<std::int64_t>(user.level) < *requiredLevel) return Outcome::LevelTooLow;
    if (requiredCups && static_cast<std::int64_t>(user.cups) < *requiredCups) return Outcome::TooFewCups;
    if (isCueExpired(user.cueCrr, user.cues)) return Outcome::CueExpired;
    return Outcome::Pass;
}

bool GameRequirements::isCueExpired(std::int32_t cueId, const std::map<std::int32_t, std::int32_t>& charges) {
    if (cueId == FIRST_CUE) return false;
    const auto it = charges.find(cueId);
    return it != charges.end() && it->second < 1;
}
