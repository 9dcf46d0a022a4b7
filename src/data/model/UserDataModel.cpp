/*
 * Extends the public player's merge with the local player's private fields, and can reset the
 * record. Own keys are applied first and the base class finishes the update, because the base
 * sends the change event.
 */
#include "data/model/UserDataModel.h"

#include "Log.h"
#include "data/model/JsonReader.h"
#include "data/model/UserCueDataModel.h"

void UserDataModel::updateFromVO(const nlohmann::json& d) {
    if (!d.is_object()) {
        Log::e("user data that is not an object; ignored");
        return;
    }
    JsonReader::read(d, "g", gold);
    JsonReader::read(d, "e", energy);
    JsonReader::read(d, "eml", email);
    JsonReader::read(d, "fn", firstName);
    JsonReader::read(d, "ln", lastName);
    JsonReader::read(d, "ph", phoneNumber);
    if (auto it = d.find("csh"); it != d.end()) UserCueDataModel::mergeShards(*it, cueShards);
    // Unlike the shards above, these lists replace the old ones, so an id that is no longer sent
    // disappears.
    JsonReader::replaceInt32List(d, "ch", chats);
    JsonReader::replaceInt32List(d, "ap", avatars);
    // Must stay last: listeners run from here and would otherwise see old gold or energy.
    PublicUserDataModel::updateFromVO(d);
}

// Updates only merge, so a field left out here would carry its old value into the next data
// loaded.
void UserDataModel::purge() {
    id = 0;
    online = false;
    username.reset();
    avatarID = level = xp = xpMaxCrrLevel = cups = 0;
    gamesPlayed = wins = leaderboardPosition = 0;
    honorIDs.clear();
    cueCrr = -1;
    cues.clear();
    gold = 0;
    energy = 0;
    email.reset();
    firstName.reset();
    lastName.reset();
    phoneNumber.reset();
    cueShards.clear();
    chats.clear();
    avatars.clear();
}
