#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/model/FriendSlotDataModel.h"
#include "data/model/PublicUserDataModel.h"

// The player's friends club as the back end last described it: friends,
// requests sent to the player, requests the player sent, the friend-slot
// pack and the friends timestamp. The three list objects are made once and
// refilled in place, so whoever holds one sees every update.
class FriendsList {
public:
    using User = std::shared_ptr<PublicUserDataModel>;
    using UserList = std::vector<User>;
    using Action = std::function<void()>;

    FriendsList();

    // Applies one friends-club object ("ft", "p", "f", "s", "frsp"; every key
    // optional). Within one update the new-request callback runs first, the
    // friends-changed callback next and "friendsUpdated" (on App.events) last.
    // Null or anything but an object changes nothing.
    void updateFromDataObject(const nlohmann::json* d, const Action& onFriendsChanged = nullptr);
    void updateFromDataObject(const nlohmann::json& d, const Action& onFriendsChanged = nullptr) {
        updateFromDataObject(&d, onFriendsChanged);
    }

    const std::shared_ptr<UserList> listCurrent = std::make_shared<UserList>();   // status 1
    const std::shared_ptr<UserList> listSentByMe = std::make_shared<UserList>();  // status 2
    const std::shared_ptr<UserList> listSentToMe = std::make_shared<UserList>();  // status 3

    UserList arrayCurrent() const { return *listCurrent; }
    UserList arraySentByMe() const { return *listSentByMe; }
    UserList arraySentToMe() const { return *listSentToMe; }
    bool anyCurrentFriends() const { return !listCurrent->empty(); }

    // 3 when in the requests sent to the player, else 1 for a friend, else 2
    // for a request the player sent, else 0.
    int getFriendshipStatusByUserId(std::int64_t userId) const;
    User findCurrent(std::int64_t userId) const;

    // Empties the lists, drops the pack, clears the new-request flag and the
    // timestamp. The requests already seen are kept.
    void purge();

    bool anyNewRequests = false;
    std::int32_t timeStamp = 0;
    std::shared_ptr<const FriendSlotDataModel> currentSlotPack;
    Action onFriendRequestReceived;

    // The ids of the incoming requests as the last update left them.
    const std::set<std::int64_t>& seenRequests() const { return seen_; }

private:
    static void refill(UserList& list, const nlohmann::json& array, int status);
    std::set<std::int64_t> seen_;
};
