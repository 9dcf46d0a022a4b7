/*
 * Turns friends-club answers into three shared lists of user models and tells listeners when
 * something was taken over. updateFromDataObject() handles both partial answers and full ones: in
 * a partial answer a list that is not mentioned stays as it was, in a full one it becomes empty.
 * The set of incoming request ids is carried from one update to the next, so that only a request
 * not there before raises the new-request callback.
 */
#include "engine/friends/FriendsList.h"

#include "App.h"
#include "Log.h"
#include "data/model/JsonReader.h"
#include "data/user/FriendshipEventTypes.h"
#include "data/user/FriendshipStatus.h"
#include "global/Config.h"

FriendsList::FriendsList() = default;

// Builds new model objects on each call, so a User kept from an earlier update is no longer the
// list's own entry afterwards. Entries that are not objects are reported and skipped, and the rest
// still load.
void FriendsList::refill(UserList& list, const nlohmann::json& array, int status) {
    list.clear();
    for (const auto& e : array) {
        if (!e.is_object()) {
            JsonReader::wrongKind("friends-club user", "an object");
            continue;
        }
        auto u = std::make_shared<PublicUserDataModel>();
        u->updateFromVO(e);
        u->friendshipStatus = status;
        list.push_back(std::move(u));
    }
}

void FriendsList::updateFromDataObject(const nlohmann::json* d, const Action& onFriendsChanged) {
    if (!d || !d->is_object()) {
        if (d && !d->is_null()) Log::e("friends-club data that is not an object; ignored");
        return;
    }
    bool applied = false;
    // A readable "ft" marks a full answer. With "ft" and "f" but no "s", the sent requests are
    // emptied; with "f" alone they stay.
    bool fullPicture = false;
    if (JsonReader::hasValue(*d, "ft")) {
        std::int32_t ft = timeStamp;
        if (JsonReader::read(*d, "ft", ft)) {
            timeStamp = ft;
            applied = true;
            fullPicture = true;
        }
    }
    if (const nlohmann::json* p = JsonReader::list(*d, "p")) {
        anyNewRequests = false;
        refill(*listSentToMe, *p, FriendshipStatus::PENDING_FRIEND);
        std::set<std::int64_t> now;
        for (const auto& u : *listSentToMe) {
            // With 4 and 9 seen before and 9 and 12 in this answer, 12 sets the flag. The set is
            // then replaced, not merged, so a request that vanishes and returns counts as new
            // again.
            if (!seen_.count(u->id)) anyNewRequests = true;
            now.insert(u->id);
        }
        seen_ = std::move(now);
        if (anyNewRequests && onFriendRequestReceived) onFriendRequestReceived();
        applied = true;
    } else if (fullPicture) {
        listSentToMe->clear();
        seen_.clear();
    }
    if (const nlohmann::json* f = JsonReader::list(*d, "f")) {
        refill(*listCurrent, *f, FriendshipStatus::FRIEND);
        applied = true;
        if (onFriendsChanged) onFriendsChanged();
    } else if (fullPicture) {
        listCurrent->clear();
        if (onFriendsChanged) onFriendsChanged();
    }
    if (const nlohmann::json* s = JsonReader::list(*d, "s")) {
        refill(*listSentByMe, *s, FriendshipStatus::SEND_FRIEND);
        applied = true;
    } else if (fullPicture) {
        listSentByMe->clear();
    }
    if (JsonReader::hasValue(*d, "frsp")) {
        std::uint32_t pack = 0;
        if (JsonReader::read(*d, "frsp", pack)) {
            auto& config = App::_I_().config;
            currentSlotPack = config ? config->getFriendSlotById(pack) : nullptr;
            applied = true;
        }
    }
    if (applied && App::_I_().events) App::_I_().events->dispatchEventWith(FriendshipEventTypes::FRIENDS_UPDATED);
}

FriendsList::User FriendsList::findCurrent(std::int64_t userId) const {
    for (const auto& u : *listCurrent)
        if (u->id == userId) return u;
    return nullptr;
}

int FriendsList::getFriendshipStatusByUserId(std::int64_t userId) const {
    auto in = [userId](const UserList& l) {
        for (const auto& u : l)
            if (u->id == userId) return true;
        return false;
    };
    if (in(*listSentToMe)) return FriendshipStatus::PENDING_FRIEND;
    if (in(*listCurrent)) return FriendshipStatus::FRIEND;
    if (in(*listSentByMe)) return FriendshipStatus::SEND_FRIEND;
    return FriendshipStatus::NOT_FRIEND;
}

// As seen_ survives, requests known before the purge do not ring again when the next update brings
// them back.
void FriendsList::purge() {
    listCurrent->clear();
    listSentByMe->clear();
    listSentToMe->clear();
    currentSlotPack = nullptr;
    anyNewRequests = false;
    timeStamp = 0;
}
