#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/multiplayer/RoomMessage.h"

// What a match room's "welcome" tells the joiner, read and checked.
struct MatchWelcome {
    nlohmann::json ud = nlohmann::json::object();
    nlohmann::json oppud = nlohmann::json::object();
    std::int32_t table = 0;
    bool isPlayer1 = false;
    std::int32_t opponentTimeout = 0;                   // ms the opponent may still be away
    std::array<std::optional<double>, 2> totalTimes{};  // each player's remaining total turn time
    double seed = 0;

    // None (with the reason) when the message cannot be read.
    static std::optional<MatchWelcome> read(const platform::RoomMessage& message, std::string& why);
    // The JSON text of "welcome" and "rejoinWelcome" (argument 0) and the
    // player flag; no seed or opponent timeout.
    static std::optional<MatchWelcome> readCommon(const std::string& json, bool isPlayer1, std::string& why);
};

// The catch-up data of "rejoinWelcome": handed to the match unchanged.
struct RejoinCatchup {
    std::string jsonWorld, jsonTurn, jsonShot;
    double turnTimeLeft = 0;
};
