/*
 * Merges a user object into a live player record, then announces it. The key handling is kept
 * apart from the event, so a partial object leaves the unnamed fields alone and one change event
 * follows the whole merge.
 */
#include "data/model/PublicUserDataModel.h"

#include "Log.h"
#include "data/model/JsonReader.h"
#include "data/model/UserCueDataModel.h"

void PublicUserDataModel::applyPublicKeys(const nlohmann::json& d) {
    JsonReader::readId(d, "id", id);
    JsonReader::read(d, "u", username);
    JsonReader::read(d, "a", avatarID);
    JsonReader::read(d, "l", level);
    JsonReader::read(d, "x", xp);
    JsonReader::read(d, "xl", xpMaxCrrLevel);
    JsonReader::read(d, "cp", cups);
    JsonReader::read(d, "gp", gamesPlayed);
    JsonReader::read(d, "w", wins);
    JsonReader::read(d, "p", leaderboardPosition);
    JsonReader::read(d, "o", online);
    // Honors are replaced as a whole once a list arrives, so an empty list clears them; a missing
    // or null "h" keeps the old ones.
    if (const nlohmann::json* h = JsonReader::list(d, "h")) {
        honorIDs.clear();
        for (const auto& e : *h) {
            if (e.is_number() || e.is_object()) {
                honorIDs.push_back(MyHonorDataModel::parse(e));
            } else {
                JsonReader::wrongKind("h", "an honor id or object");
            }
        }
    }
    // With "cc" 3 and "c" {"cid":5,"cc":40}, cueCrr ends as 5 and cues[5] as 40.
    JsonReader::read(d, "cc", cueCrr);
    // After "cc", so that a single cue object names the cue in use.
    if (auto it = d.find("c"); it != d.end()) UserCueDataModel::mergeCharges(*it, cues, &cueCrr);
}

void PublicUserDataModel::updateFromVO(const nlohmann::json& d) {
    if (!d.is_object()) {
        Log::e("user data that is not an object; ignored");
        return;
    }
    applyPublicKeys(d);
    dispatchEventWith(EVENT_CHANGE);
}
