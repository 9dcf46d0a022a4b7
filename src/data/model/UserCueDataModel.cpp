/*
 * Folds cue charges and cue shards into maps keyed by cue id. Both kinds pass through one helper
 * that differs only in the key of the value, and the static merges let the user records share
 * these rules for their own maps.
 */
#include "data/model/UserCueDataModel.h"

#include "Log.h"
#include "data/model/JsonReader.h"

namespace {

void mergeOne(const nlohmann::json& e, const char* valueKey, UserCueDataModel::CueMap& into, std::int32_t* cid) {
    if (!e.is_object()) {
        JsonReader::wrongKind("cid", "an object");
        return;
    }
    // An entry without a readable "cid" is stored under id 0, and one without a value stores 0.
    std::int32_t id = 0;
    std::int32_t value = 0;
    JsonReader::require(e, "cid", id);
    JsonReader::require(e, valueKey, value);
    // The new value replaces the old one and is not added to it: a charge of 40 followed by 35
    // leaves 35.
    into[id] = value;
    if (cid) *cid = id;
}

} // namespace

void UserCueDataModel::mergeCharges(const nlohmann::json& c, CueMap& cues, std::int32_t* cueCrr) {
    if (c.is_array()) {
        // A list passes no target for the cue in use, since its entries only report charges.
        for (const auto& e : c) mergeOne(e, "cc", cues, nullptr);
    } else if (c.is_object()) {
        mergeOne(c, "cc", cues, cueCrr);
    } else if (!c.is_null()) {
        JsonReader::wrongKind("c", "a list or an object");
    }
}

void UserCueDataModel::mergeShards(const nlohmann::json& csh, CueMap& cueShards) {
    if (csh.is_array()) {
        for (const auto& e : csh) mergeOne(e, "s", cueShards, nullptr);
    } else if (!csh.is_null()) {
        JsonReader::wrongKind("csh", "a list");
    }
}

void UserCueDataModel::updateFromVO(const nlohmann::json& d) {
    if (!d.is_object()) {
        Log::e("cue data that is not an object; ignored");
        return;
    }
    if (auto it = d.find("c"); it != d.end()) mergeCharges(*it, cues, nullptr);
    if (auto it = d.find("csh"); it != d.end()) mergeShards(*it, cueShards);
}
