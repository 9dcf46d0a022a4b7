#pragma once
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

// What a match joiner enters: the room, its players and the match.
struct MatchJoinParams {
    std::string roomId = "UnnamedMatchRoom";
    std::int32_t player1_id = 0;
    std::int32_t player2_id = 0;
    std::int32_t matchType = 1;  // 1 quick, 2 friendly, 3 tournament, 4 quick of the 1-on-1 Plus mode
    std::int32_t matchId = -1;   // tournament match id; -1 for none
    bool createRoom = true;
    nlohmann::json extra = nlohmann::json::object();

    // The room data: player ids, match type, `backendUrl`, `matchId` when above
    // 0, then every key of `extra` (which replaces a key of the same name).
    nlohmann::json makeRoomInitData(const std::string& backendUrl) const;
};
