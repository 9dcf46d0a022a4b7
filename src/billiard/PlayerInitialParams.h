#pragma once
#include <cmath>
#include <cstdint>
#include <memory>

class PublicUserDataModel;

// One player's entry of a match's set-up record.
struct PlayerInitialParams {
    std::shared_ptr<PublicUserDataModel> userData;
    std::uint32_t controlType = 0;
    double totalTurnTimeLeft = NAN;  // seconds; NaN: no total time
};
