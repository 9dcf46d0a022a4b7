#pragma once
#include <cstdint>
#include <memory>

#include "data/model/PublicUserDataModel.h"
#include "engine/playerio/QuickMatchJoiner.h"

// What the match finder hands the matchmaking screen once the match room
// greeted the player.
struct MultiplayerParams {
    bool localUserIsFirst = false;
    std::shared_ptr<PublicUserDataModel> opponentUserData;
    std::int32_t tableId = 0;
    // Connected to the match room; belongs to the match from here on.
    std::shared_ptr<QuickMatchJoiner> remote;
    // Milliseconds the local player still waits for an absent opponent.
    std::int32_t opponentTimeout = 0;
};
