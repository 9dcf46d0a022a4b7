/*
 * Runs the manager's friend operations against a backend double. A test starts an operation,
 * checks the fields that were posted, then feeds in an answer, an error or a network failure and
 * looks at callbacks and state. An answer is applied before the done callback; an error is shown
 * through the host and reported to the failure callback; a network failure opens a retry dialog
 * instead. A purge while a purchase is open cuts it off from its answer.
 */
#include "FriendsFixture.h"

#include "data/remote/BackendDoubles.h"
#include "data/user/FriendshipStatus.h"

using nlohmann::json;

class FriendsOperations : public FriendsFixture {};

TEST_F(FriendsOperations, EachOperationPostsItsPathAndAppliesTheAnswerBeforeDone) {
    struct Case {
        const char* path;
        // Wraps the operation, so that methods with different parameters fit one loop.
        std::function<void(FriendsManager&, FriendsManager::Done)> call;
        // The expected field s. An empty optional means the operation must not post that field.
        std::optional<std::string> status;
    };
    const std::vector<Case> cases = {
        {"/addFriend", [](FriendsManager& f, FriendsManager::Done d) { f.addFriend(9, d); }, std::nullopt},
        {"/respondFriendRequest",
         [](FriendsManager& f, FriendsManager::Done d) {
             f.respondFriendRequest(9, FriendshipStatus::RESPOND_REQUEST_STATUS_ACCEPT, d);
         },
         "1"},
        {"/respondFriendRequest",
         [](FriendsManager& f, FriendsManager::Done d) {
             f.respondFriendRequest(9, FriendshipStatus::RESPOND_REQUEST_STATUS_DECLINE, d);
         },
         "0"},
        {"/unfriend", [](FriendsManager& f, FriendsManager::Done d) { f.unFriend(9, d); }, std::nullopt},
        {"/cancelFriendRequest", [](FriendsManager& f, FriendsManager::Done d) { f.cancelFriendRequest(9, d); },
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        bool done = false;
        std::size_t friendsWhenDone = 0;
        c.call(*friends, [&] {
            done = true;
            // Counted inside the callback, because only there does it show the order: it would be
            // 0 if done ran before the answer was applied, and is 2 for friends 9 and 10.
            friendsWhenDone = friends->friendsList->listCurrent->size();
        });
        EXPECT_EQ(backend->field(c.path, "id"), "9");
        EXPECT_EQ(backend->field(c.path, "s"), c.status);
        backend->answer(c.path, club({9, 10}));
        EXPECT_TRUE(done);
        EXPECT_EQ(friendsWhenDone, 2u) << "the answer is applied before done runs";
        // Without this the next case would already start with two friends, and its count would
        // prove nothing.
        friends->friendsList->purge();
    }
}

TEST_F(FriendsOperations, ErrorsShowTheirTableThenFailAndNetworkFailuresOfferARetry) {
    // Replaces the popups with a recording set, so the test can reach the retry dialog and press
    // its button.
    auto popups = std::make_shared<RecordingPopups>();
    App::_I_().popups = popups;
    int failed = 0, done = 0;
    friends->addFriend(9, [&] { ++done; }, [&] { ++failed; });
    backend->answerErrors("/addFriend", {59});
    EXPECT_EQ(host->log.back(), "friendlyError 59");
    EXPECT_EQ(failed, 1);

    friends->addFriend(9, [&] { ++done; }, [&] { ++failed; });
    backend->failNetwork("/addFriend");
    EXPECT_EQ(failed, 1) << "a network failure goes to the retry dialog, not to the caller";
    ASSERT_NE(popups->top(), nullptr);
    popups->top()->ok();
    popups->finishRemoval();
    // The operation has been posted three times by now: answered with an error, failed, and
    // repeated. A count of 1 shows that only the open post is counted.
    ASSERT_EQ(backend->count("/addFriend"), 1u) << "OK repeats the same operation";
    EXPECT_EQ(backend->field("/addFriend", "id"), "9");
    backend->answer("/addFriend", club({9}));
    EXPECT_EQ(done, 1);
}

TEST_F(FriendsOperations, AFriendPackIsSetOnlyWhenTheAnswerNamesIt) {
    App::_I_().config->friendSlots = {std::make_shared<FriendSlotDataModel>(FriendSlotDataModel{3, 40, 500})};
    int done = 0;
    std::vector<int> failures;
    friends->buyFriendPack(3, [&] { ++done; }, [&](const ServerError& e) { failures.push_back(e.id); });
    EXPECT_EQ(backend->field("/buyFriendSlot", "id"), "3");
    // This answer has gold but no frsp. The gold is still applied and done still runs, but no pack
    // is selected, so the maximum stays 0.
    backend->answer("/buyFriendSlot", {{"g", 100}});
    EXPECT_EQ(done, 1) << "no pack named: the purchase is still over for the caller";
    EXPECT_EQ(friends->maxSlotsNumber(), 0) << "and the current pack stays as it was";
    EXPECT_EQ(App::_I_().user->userData()->gold, 100u);
    friends->buyFriendPack(3, [&] { ++done; }, [&](const ServerError& e) { failures.push_back(e.id); });
    backend->answer("/buyFriendSlot", {{"frsp", 3}, {"g", 50}});
    EXPECT_EQ(done, 2);
    EXPECT_EQ(friends->maxSlotsNumber(), 40);
    friends->buyFriendPack(3, [&] { ++done; }, [&](const ServerError& e) { failures.push_back(e.id); });
    backend->answerErrors("/buyFriendSlot", {15});
    EXPECT_EQ(host->log.back(), "shopError 15");
    // The shop message gets the server's own number, 15, while the caller gets the general
    // BAD_REQUEST_ERROR.
    EXPECT_EQ(failures, (std::vector<int>{ServerError::BAD_REQUEST_ERROR}));
    // After a purge the answer changes nothing.
    friends->buyFriendPack(3, [&] { ++done; }, [&](const ServerError& e) { failures.push_back(e.id); });
    // Purged between the post and its answer. The pack with 40 slots is dropped, and the late
    // answer neither brings it back nor runs done, which stays at 2.
    friends->purge();
    backend->answer("/buyFriendSlot", {{"frsp", 3}});
    EXPECT_EQ(done, 2);
    EXPECT_EQ(friends->maxSlotsNumber(), 0);
}

TEST_F(FriendsOperations, SlotNumbersCountFriendsAndSentRequests) {
    App::_I_().config->friendSlots = {std::make_shared<FriendSlotDataModel>(FriendSlotDataModel{1, 20, 100})};
    friends->friendsList->updateFromDataObject(
        {{"ft", 1}, {"f", json::array({friendsfake::user(1), friendsfake::user(2)})},
         {"s", json::array({friendsfake::user(3)})}, {"p", json::array({friendsfake::user(4)})}, {"frsp", 1}});
    // Friends 1 and 2 plus the request sent to 3 make 3. The incoming request from 4 takes no slot
    // until it is accepted.
    EXPECT_EQ(friends->filledSlotsNumber(), 3);
    EXPECT_EQ(friends->maxSlotsNumber(), 20);
    EXPECT_EQ(friends->getUserDataById(1)->id, 1u);
    EXPECT_EQ(friends->getUserDataById(4), nullptr) << "only current friends";
}
