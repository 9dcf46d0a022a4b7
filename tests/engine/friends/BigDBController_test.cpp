/*
 * Drives BigDBController against the fixture's in-memory object store. A call on db goes through
 * the App's connector and waits in the client's queue; flush answers it, and the counters ok and
 * failed record which callback ran. The tests put presence objects into the store or remove them
 * between calls, which leads the calls into their create, save and failure paths.
 */
#include "FriendsFixture.h"

using nlohmann::json;

class PresenceStore : public FriendsFixture {
protected:
    BigDBController db;
    int ok = 0, failed = 0;
    BigDBController::Success success() {
        return [this] { ++ok; };
    }
    BigDBController::Failure failure() {
        return [this] { ++failed; };
    }
};

TEST_F(PresenceStore, EnterAndPingCreateAMissingObjectAndRefreshAnExistingOne) {
    db.enter(50, 100, success(), failure());
    mp().flush();
    EXPECT_EQ(mp().objects["50"], (json{{"id", 50}, {"time", 100}}));
    db.ping(50, 103, success(), failure());
    mp().flush();
    EXPECT_EQ(mp().objects["50"]["time"], 103);
    mp().objects.erase("50");  // deleted meanwhile
    db.ping(50, 106, success(), failure());
    mp().flush();
    EXPECT_EQ(mp().objects["50"]["time"], 106) << "a ping creates the object again";
    EXPECT_EQ(ok, 3);
    EXPECT_EQ(failed, 0);
}

TEST_F(PresenceStore, APingReportsSuccessBeforeItsSaveIsAnswered) {
    seePresence(50, 1);
    db.ping(50, 200, success(), failure());
    mp().unreachable = false;
    // Load answered, the save waits: success is told at once.
    auto load = std::move(mp().queue.front());
    // Popped before it runs, since the load's answer puts the save at the back of the same queue.
    // Running one entry by hand stops between the two steps, which flush would not do.
    mp().queue.pop_front();
    load();
    EXPECT_EQ(ok, 1);
    mp().unreachable = true;
    mp().flush();  // the save fails unwatched
    EXPECT_EQ(failed, 0);
}

TEST_F(PresenceStore, LoadingSeveralKeysLeavesTheMissingOnesEmpty) {
    seePresence(7, 10);
    seePresence(9, 20);
    BigDBController::Objects got;
    db.loadPingers({"7", "8", "9"}, [&](const BigDBController::Objects& o) { got = o; }, failure());
    mp().flush();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_TRUE(got[0] && got[2]);
    EXPECT_FALSE(got[1]);
    auto users = FriendsList::UserList{std::make_shared<PublicUserDataModel>(), std::make_shared<PublicUserDataModel>(),
                                       std::make_shared<PublicUserDataModel>()};
    users[0]->id = 7;
    users[1]->id = 8;
    users[2]->id = 9;
    // The last argument is the limit a ping has to exceed: 10 is not above 15, 20 is, and the key
    // without an object reads as offline.
    FriendsManager::markOnline(users, got, 15);
    EXPECT_EQ((std::vector<bool>{users[0]->online, users[1]->online, users[2]->online}),
              (std::vector<bool>{false, false, true}));
}

TEST_F(PresenceStore, EveryCallEndsInItsFailureWhenTheServiceIsUnreachable) {
    mp().unreachable = true;
    db.enter(50, 1, success(), failure());
    db.ping(50, 1, success(), failure());
    db.loadPingers({"7"}, nullptr, failure());
    db.deletePings({"50"}, success(), failure());
    mp().flush();
    EXPECT_EQ(failed, 4);
    service->refuse = true;
    App::_I_().playerio =
        std::make_shared<PlayerIOConnector>(service, std::nullopt, [] { return std::string("tkn-50"); });
    // No flush follows: the refusal comes back inside authenticate, before anything reaches the
    // queue.
    db.deletePings({"50"}, success(), failure());
    EXPECT_EQ(failed, 5) << "a connection that fails runs the call's failure";
    EXPECT_EQ(ok, 0);
}
