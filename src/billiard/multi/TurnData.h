#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "billiard/rules/Faul.h"
#include "billiard/rules/TurnType.h"

// The room's record of one turn ("turnStart"): who shoots, what kind of turn
// it is, how long it lasts and what the shooter may hit.
class IRules;

class TurnData {
public:
    std::uint32_t number = 0;                    // "n"
    int turnPlayer = 0;                          // "p": 0 player 1, 1 player 2
    const TurnType* turnType = &TurnType::BREAKING;  // "type": 0..2
    double turnTime = 1;                         // "time", seconds
    bool isTableOpen = true;                     // "open"
    bool requiresPocketSelection = false;        // "reqp"
    std::optional<std::vector<int>> ballsToSpot; // "spot"; none without the key
    std::shared_ptr<Faul> lastFaul;              // "faul": a code 0..11, any other number none
    std::vector<int> groupBalls1;                // "gb1"
    std::vector<int> groupBalls2;                // "gb2"
    std::array<bool, 16> ballsLegal{};           // "legal": ball-type codes 0..3

    // The record in force until the room's first: player 0 breaks, one
    // second, open table, nothing to spot, no foul, no groups, no legal ball.
    static TurnData fromDefault();
    // Reads a record. Keys that are absent keep the default's value; a value
    // of the wrong kind or out of its range (player 0..1, type 0..2, balls
    // 0..15, ball-type codes 0..3, finite numbers) makes the record
    // unreadable: logged, none returned.
    static std::optional<TurnData> fromJson(std::string_view text);
    static std::optional<TurnData> fromObject(const nlohmann::json& o);
    // The ball-type code "legal" lists for a ball: 0 cue, 1 solid, 2 stripe, 3 the eight.
    static int ballTypeCode(int ballIndex);
    // The record as these rules hold it (the room names the balls to spot,
    // so none here): what a phone shows of the turn, in the record's terms.
    static TurnData fromRules(const IRules& rules);

    nlohmann::json toJson() const;
};
