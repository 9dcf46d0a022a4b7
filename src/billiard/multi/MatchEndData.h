#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/model/BoxDataModel.h"

// The result of an online match for the local player ("matchOver").
class MatchEndData {
public:
    nlohmann::json userDataChanges = nlohmann::json::object();  // "ud"
    bool isWin = false;                                          // "iw"
    bool leveledUp = false;                                      // "il"
    int xpDelta = 0;                                             // "xd"
    int cupsDelta = 0;                                           // "cd"
    std::optional<BoxDataModel> boxRewards;                      // "b"
    std::vector<int> newHonorsIDs;                               // "h"

    bool hasBoxRewards() const;
    bool hasNewHonors() const { return !newHonorsIDs.empty(); }

    // Absent keys, and keys of the wrong kind (logged), leave their field at
    // its default. Text that is not a JSON object gives none (logged).
    static std::optional<MatchEndData> fromJSON(std::string_view text);
    static MatchEndData fromObject(const nlohmann::json& o);
};
