/*
 * Builds the JSON that a newly created match room receives.
 */
#include "engine/playerio/MatchJoinParams.h"

nlohmann::json MatchJoinParams::makeRoomInitData(const std::string& backendUrl) const {
    nlohmann::json d = nlohmann::json::object();
    d["player1_id"] = player1_id;
    d["player2_id"] = player2_id;
    d["matchType"] = matchType;
    d["backendUrl"] = backendUrl;
    if (matchId > 0) d["matchId"] = matchId;
    // Copied last so that its keys win; an extra that isn't an object is ignored.
    if (extra.is_object())
        for (const auto& [k, v] : extra.items()) d[k] = v;
    return d;
}
