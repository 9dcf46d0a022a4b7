/*
 * Pins down how one update object changes the three friend lists, the time stamp, the slot pack
 * and the new-request flag, and in what order the callbacks come. Key p feeds listSentToMe, f
 * feeds listCurrent and s feeds listSentByMe. With ft the update is a full picture, so a list it
 * doesn't name becomes empty; without ft such a list keeps its content. Ids of requests already
 * seen are kept apart from the lists and outlive a purge, so tests about new requests depend on
 * the order of their updates.
 */
#include "FriendsFixture.h"

#include "data/user/FriendshipStatus.h"

using nlohmann::json;
using friendsfake::user;

namespace {

json users(const std::vector<std::int64_t>& ids) {
    json a = json::array();
    for (auto id : ids) a.push_back(user(id));
    return a;
}

// Keeps the order of the list, so comparing the result checks the order of the users as well as
// who they are.
std::vector<std::int64_t> ids(const FriendsList::UserList& l) {
    std::vector<std::int64_t> out;
    for (const auto& u : l) out.push_back(u->id);
    return out;
}

} // namespace

class FriendsListUpdate : public FriendsFixture {
protected:
    // Applies `d` with a friends-changed callback that logs, after the list
    // event listeners of the fixture.
    void apply(const json& d) {
        list().updateFromDataObject(d, [this] { events.push_back("friendsChanged"); });
    }
    FriendsList& list() { return *friends->friendsList; }
};

// Each case: what the list held before, one update, and what it holds after,
// with the events in the order they came.
TEST_F(FriendsListUpdate, UpdatesAsATable) {
    // The starting point of the cases: 7 has asked, 1 and 2 are friends, 5 has been asked, and
    // frsp 1 selects the pack with id 1.
    const json before = {{"ft", 3}, {"p", users({7})}, {"f", users({1, 2})}, {"s", users({5})}, {"frsp", 1}};
    struct Case {
        const char* name;
        json update;
        // Expected ids after the update, in list order.
        std::vector<std::int64_t> sentToMe, current, sentByMe;
        std::int32_t timeStamp;
        bool pack;            // the slot pack is still there
        bool anyNewRequests;
        std::vector<std::string> events;
    };
    // Two rules meet here. Lists follow ft: {"ft": 9} alone empties the three of them, while {"p":
    // [7, 8]} alone leaves friends 1, 2 and sent request 5 untouched. Events follow content:
    // friendsRequests needs an id not seen before, so 7 and 8 raise it but 7 alone doesn't;
    // friendsChanged needs a usable f or a full picture; friendsUpdated closes each update that
    // had an effect. An f that is plain text counts as absent, so that case has no events.
    const std::vector<Case> cases = {
        {"empty object: nothing", json::object(), {7}, {1, 2}, {5}, 3, true, false, {}},
        {"null: nothing", nullptr, {7}, {1, 2}, {5}, 3, true, false, {}},
        {"only ft: a full picture empties every list", {{"ft", 9}}, {}, {}, {}, 9, true, false,
         {"friendsChanged", "friendsUpdated"}},
        {"p without ft: only the incoming requests", {{"p", users({7, 8})}}, {7, 8}, {1, 2}, {5}, 3, true, true,
         {"friendsRequests", "friendsUpdated"}},
        {"p with a seen request only", {{"p", users({7})}}, {7}, {1, 2}, {5}, 3, true, false, {"friendsUpdated"}},
        {"f without ft", {{"f", users({4})}}, {7}, {4}, {5}, 3, true, false, {"friendsChanged", "friendsUpdated"}},
        {"s without ft", {{"s", users({6})}}, {7}, {1, 2}, {6}, 3, true, false, {"friendsUpdated"}},
        {"full picture with new request and friends: callback order", {{"ft", 4}, {"p", users({9})}, {"f", users({3})}},
         {9}, {3}, {}, 4, true, true, {"friendsRequests", "friendsChanged", "friendsUpdated"}},
        {"frsp naming no pack drops it", {{"frsp", 99}}, {7}, {1, 2}, {5}, 3, false, false, {"friendsUpdated"}},
        {"a list that is not a list is skipped", {{"f", "x"}}, {7}, {1, 2}, {5}, 3, true, false, {}},
        {"entries that are not objects are skipped", {{"f", json::array({1, user(2), "z"})}}, {7}, {2}, {5}, 3, true,
         false, {"friendsChanged", "friendsUpdated"}},
    };
    // The pack must be in the config before an update names it, since frsp is only an id to look
    // up: 1 finds this pack, 99 finds none and leaves the current pack null.
    App::_I_().config->friendSlots = {std::make_shared<FriendSlotDataModel>(FriendSlotDataModel{1, 20, 100})};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        list().purge();
        list().updateFromDataObject(before);
        // Loading the starting point can raise the flag and events itself, as 7 is a new request
        // the first time. Both are reset so that only the case's own update is measured.
        list().anyNewRequests = false;
        events.clear();
        apply(c.update);
        EXPECT_EQ(ids(*list().listSentToMe), c.sentToMe);
        EXPECT_EQ(ids(*list().listCurrent), c.current);
        EXPECT_EQ(ids(*list().listSentByMe), c.sentByMe);
        EXPECT_EQ(list().timeStamp, c.timeStamp);
        EXPECT_EQ(list().currentSlotPack != nullptr, c.pack);
        EXPECT_EQ(list().anyNewRequests, c.anyNewRequests);
        EXPECT_EQ(events, c.events);
        // The status of a record follows from the list it was put in, so it is checked on each
        // record, including those the update left alone.
        for (const auto& u : *list().listSentToMe) EXPECT_EQ(u->friendshipStatus, FriendshipStatus::PENDING_FRIEND);
        for (const auto& u : *list().listCurrent) EXPECT_EQ(u->friendshipStatus, FriendshipStatus::FRIEND);
        for (const auto& u : *list().listSentByMe) EXPECT_EQ(u->friendshipStatus, FriendshipStatus::SEND_FRIEND);
    }
}

TEST_F(FriendsListUpdate, RequestsSeenBeforeAreNotNewAcrossPurgesButAreAfterAFullPictureWithoutThem) {
    apply({{"p", users({7})}});
    EXPECT_TRUE(list().anyNewRequests) << "the first update of the process counts every request as new";
    // The purge empties the lists but not the seen ids, so in the next update 8 is the new one.
    list().purge();
    events.clear();
    apply({{"p", users({7, 8})}});
    EXPECT_TRUE(list().anyNewRequests);
    // The same two ids again: both are seen by now, so the flag goes down.
    apply({{"p", users({7, 8})}});
    EXPECT_FALSE(list().anyNewRequests);
    apply({{"ft", 1}});
    EXPECT_FALSE(list().anyNewRequests) << "a full picture without p keeps the flag";
    events.clear();
    apply({{"p", users({8})}});
    EXPECT_TRUE(list().anyNewRequests) << "after the full picture emptied the seen requests, 8 is new again";
    EXPECT_EQ(events, (std::vector<std::string>{"friendsRequests", "friendsUpdated"}));
}

TEST_F(FriendsListUpdate, ListsAreRefilledInPlaceWithFreshRecords) {
    // Taken before the first update. Since the list is refilled and not replaced, a holder of this
    // pointer keeps seeing the current friends.
    auto held = list().listCurrent;
    apply({{"f", users({1})}});
    auto first = held->at(0);
    apply({{"f", users({1, 2})}});
    EXPECT_EQ(held, list().listCurrent);
    ASSERT_EQ(held->size(), 2u);
    // Both updates name user 1, so the ids match; what differs is the record itself. A record kept
    // from an earlier update doesn't follow later ones.
    EXPECT_NE(held->at(0), first) << "no record is reused between updates";
    auto copy = list().arrayCurrent();
    apply({{"f", users({3})}});
    EXPECT_EQ(copy.size(), 2u) << "an array taken before is not changed by a later update";
}

TEST_F(FriendsListUpdate, FriendshipTypeOrderIsSentToMeThenFriendThenSentByMe) {
    struct Case {
        std::vector<std::int64_t> p, f, s;
        int status;
    };
    // User 4 is placed in several lists at once and the first match decides: in all three lists it
    // is PENDING_FRIEND, without p it is FRIEND, with s alone it is SEND_FRIEND.
    const std::vector<Case> cases = {
        {{4}, {4}, {4}, FriendshipStatus::PENDING_FRIEND},
        {{}, {4}, {4}, FriendshipStatus::FRIEND},
        {{4}, {}, {4}, FriendshipStatus::PENDING_FRIEND},
        {{}, {}, {4}, FriendshipStatus::SEND_FRIEND},
        {{}, {}, {}, FriendshipStatus::NOT_FRIEND},
    };
    for (const auto& c : cases) {
        // The ft makes each case replace the three lists, so user 4 doesn't linger from the case
        // before.
        apply({{"ft", 1}, {"p", users(c.p)}, {"f", users(c.f)}, {"s", users(c.s)}});
        EXPECT_EQ(list().getFriendshipStatusByUserId(4), c.status);
    }
}

TEST_F(FriendsListUpdate, PurgeKeepsOnlyTheSeenRequests) {
    App::_I_().config->friendSlots = {std::make_shared<FriendSlotDataModel>(FriendSlotDataModel{1, 20, 100})};
    // Fills each part first, so that the checks after the purge can't pass on values that were
    // empty from the start.
    apply({{"ft", 5}, {"p", users({7})}, {"f", users({1})}, {"s", users({2})}, {"frsp", 1}});
    list().purge();
    EXPECT_TRUE(list().listCurrent->empty());
    EXPECT_TRUE(list().listSentByMe->empty());
    EXPECT_TRUE(list().listSentToMe->empty());
    EXPECT_EQ(list().timeStamp, 0);
    EXPECT_EQ(list().currentSlotPack, nullptr);
    EXPECT_FALSE(list().anyNewRequests);
    // The request is gone from the list, yet its id is remembered.
    EXPECT_EQ(list().seenRequests().count(7), 1u);
}
