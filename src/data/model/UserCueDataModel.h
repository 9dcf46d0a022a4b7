#pragma once
#include <cstdint>
#include <map>

#include <nlohmann/json.hpp>

// A player's cue charges and cue shards by cue id, as the cue shop and the
// profiles keep them. Both maps are merged: a cue not named keeps its value.
class UserCueDataModel {
public:
    using CueMap = std::map<std::int32_t, std::int32_t>;

    CueMap cues;      // cue id -> charge left
    CueMap cueShards; // cue id -> shards owned

    // "c": one object {"cid", "cc"} or a list of them; "csh": a list of {"cid", "s"}.
    // A null value is ignored.
    void updateFromVO(const nlohmann::json& d);

    // The charges of "c" merged into `cues`. A single object (not a list) also
    // names the cue in use, given to `cueCrr` when it is wanted.
    static void mergeCharges(const nlohmann::json& c, CueMap& cues, std::int32_t* cueCrr);
    // The shards of "csh" merged into `cueShards`.
    static void mergeShards(const nlohmann::json& csh, CueMap& cueShards);
};
