#pragma once
#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "billiard/ShotParams.h"

// The state a rejoined running match catches up from; each piece is dropped
// once used.
struct CatchupData {
    std::optional<nlohmann::json> worldSnapshot;  // "bxy", "bip"
    std::optional<nlohmann::json> turnData;       // the turn record in progress
    double turnTimeLeft = NAN;
    std::optional<ShotParams> shotParams;
    bool ongoingChathupShot = false;

    bool hasWorldSnapshot() const { return worldSnapshot.has_value(); }
    bool hasTurnData() const { return turnData.has_value(); }
    bool hasShotParams() const { return shotParams.has_value(); }
    bool hasTurnTimeLeft() const { return turnTimeLeft > 0; }
};
