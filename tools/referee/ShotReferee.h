#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// Plays one shot of an online match the way a phone plays it, from what the
// match room holds: its own table after the last ruling, the turn record it
// gave, the seed of the match, the cues of both players, and the shooter's
// recorded shot (the last aiming batch, the cue-ball placement on a break or
// ball-in-hand turn, the pocket called). The match controller, the table
// world and the room-driven rules are the game's own; nothing here simulates
// or judges by itself.
//
// A request is one JSON object; every field is checked. The answer is one
// JSON object: the shot's report and the table after it, or an error.
//
// Request:
//   "id"      optional integer, echoed
//   "seed"    integer 0..2147483647, the match's seed
//   "turn"    the turn record in force (as the room sends it in "turnStart")
//   "world"   {"bxy", "bip"} the room's table, or null for the racked table
//   "cue"     [x, y] in 1/128 unit: where the shooter put the cue ball, or null
//   "pocket"  -1..5, the pocket called
//   "movie"   text of the aiming batch that ended with the shot
//   "cues"    [[force, spin], [force, spin]] of player 1 and player 2, each 0..100
// Answer:
//   {"id", "report": {"bpoc", "ppoc", "rail", "con1"}, "world": {"bxy", "bip"},
//    "placed": bool, "steps": n}
//   {"id", "error": text, "input": true}  the request cannot be played as sent
//   {"id", "error": text, "input": false} the shot could not be finished here
class ShotReferee {
public:
    // The longest shot played, in world steps; a shot still rolling after it
    // is an error of the referee, never a result.
    static constexpr int MAX_STEPS = 3000;
    // The longest request line read.
    static constexpr std::size_t MAX_LINE = 256 * 1024;

    // One request line in, one answer line out (without the line end).
    std::string answerLine(std::string_view line);
    nlohmann::json answer(const nlohmann::json& request);
    // The answer to a line longer than MAX_LINE.
    static std::string tooLongAnswer();
};
