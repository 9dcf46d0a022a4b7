#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "billiard/PoolGame.h"
#include "billiard/ctrl/PlayerController.h"
#include "billiard/multi/TurnData.h"

// What a phone shows of the turn it has just started, in the room record's
// terms: who shoots, the kind of turn, the foul before it, the open table,
// the call of a pocket, each player's group balls left, the legal targets,
// and the spin its selector holds.
inline nlohmann::json shownTurn(const PoolGame& g) {
    nlohmann::json o = TurnData::fromRules(*g.rules).toJson();
    const auto& spin = g.currentPlayer().ctrl().SPIN();
    o["spin"] = {spin.x, spin.y};
    return o;
}

// Where that differs from the room's record of the turn (which also names
// the balls to spot); empty when it shows the record. A turn starts with no
// spin.
inline std::string shownDiffers(const nlohmann::json& shown, const nlohmann::json& record) {
    std::string out;
    for (const auto& [key, value] : shown.items()) {
        const nlohmann::json want = key == "spin" ? nlohmann::json{0.0, 0.0} : record.value(key, nlohmann::json());
        if (value != want) out += " " + key + " shows " + value.dump() + " for " + want.dump() + ";";
    }
    return out;
}
