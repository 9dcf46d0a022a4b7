/*
 * Tests the timing of the friends service: the ping, the inbox check and the presence refresh with
 * their period of three seconds, and the friends reload with its fifteen. The clock is moved by
 * hand and the calls are counted in the logs of the client and the back end. A period has to be
 * exceeded and not just reached, so several tests stop exactly on the boundary, expect nothing
 * new, and then add a quarter of a second. Back-end requests are answered by the tests, which
 * allows late, failed and missing answers.
 */
#include "FriendsFixture.h"

#include "data/remote/BackendDoubles.h"
#include "lang/LanguageManager.h"

using nlohmann::json;

class FriendsCycle : public FriendsFixture {
protected:
    // Frames of half a second, exact in binary, so the period boundaries are exact too.
    void halfSeconds(int n) {
        for (int i = 0; i < n; ++i) frame(0.5);
    }
    // Counts the loads asked for, failed ones too. Going online with friends also makes a load, so
    // several tests compare with a count taken after it.
    std::size_t pings() const { return service->client->callCount("load"); }
    std::size_t inboxChecks() const { return service->client->callCount("refresh"); }
    // Reads the log and not the pending list, so reloads already answered still count.
    std::size_t reloads() const {
        return static_cast<std::size_t>(std::count(backend->log.begin(), backend->log.end(), "/getFriendsClub"));
    }
};

TEST_F(FriendsCycle, WithTheAppInitTimeTheFirstPingComesAfterThreeSecondsAndTheReloadAfterFifteen) {
    befriend({7});
    friends->readyToStart(1000);
    mp().flush();
    // Going online writes the own presence object with the time given.
    ASSERT_EQ(mp().objects.count("50"), 1u);
    EXPECT_EQ(mp().objects["50"], (json{{"id", 50}, {"time", 1000}}));
    const std::size_t entered = pings();
    halfSeconds(6);  // exactly 3 s: not above the period yet
    EXPECT_EQ(pings(), entered);
    EXPECT_EQ(inboxChecks(), 0u);
    frame(0.25);
    EXPECT_EQ(pings(), entered + 1);
    EXPECT_EQ(inboxChecks(), 1u);
    EXPECT_EQ(mp().objects["50"]["time"], 1003) << "the ping writes the clock's now in whole seconds";
    EXPECT_EQ(reloads(), 0u);
    halfSeconds(23);  // 3.25 + 11.5 = 14.75 s
    EXPECT_EQ(reloads(), 0u);
    frame(0.5);  // 15.25 s
    EXPECT_EQ(reloads(), 1u);
    EXPECT_EQ(backend->field("/getFriendsClub", "ft"), "7") << "the reload sends the friends timestamp held";
    EXPECT_EQ(pings(), entered + 4) << "a ping every period: at 3.25, 6.5, 9.75 and 13 s";
}

TEST_F(FriendsCycle, GoingOnlineAfterAGameScreenAsksTheTimeAndRunsEverythingAtTheNextFrame) {
    befriend({7});
    friends->readyToStart(1000);
    mp().flush();
    host->gameScreen = true;
    App::_I_().events->dispatchEventWith(App::SCREEN_CHANGED);
    mp().flush();
    EXPECT_FALSE(friends->isOnline());
    EXPECT_EQ(mp().objects.count("50"), 0u) << "going offline deletes the own presence object";
    host->gameScreen = false;
    App::_I_().events->dispatchEventWith(App::SCREEN_CHANGED);
    EXPECT_TRUE(friends->isOnline());
    // The service calls itself online already but has no server time yet; the cycle waits for this
    // answer.
    ASSERT_EQ(backend->count("/getTime"), 1u);
    const std::size_t before = pings();
    frame();
    EXPECT_EQ(pings(), before) << "nothing runs before the time answer";
    backend->answer("/getTime", {{"t", 5000}});
    // The presence object is written now with the time just given, one frame ahead of the first
    // ping.
    mp().flush();
    EXPECT_EQ(mp().objects["50"]["time"], 5000);
    // One frame of 0.05 s brings the ping, the inbox check and the reload together, where
    // readyToStart makes them wait for their full periods.
    frame();
    EXPECT_EQ(pings(), before + 2) << "the enter and the first ping";
    EXPECT_EQ(inboxChecks(), 1u);
    EXPECT_EQ(reloads(), 1u);
}

TEST_F(FriendsCycle, WithoutFriendsOnlyTheReloadRuns) {
    friends->readyToStart(1000);
    // The 30th step lands on exactly 15 s and starts nothing; the 31st, at 15.5 s, starts the
    // reload.
    halfSeconds(31);
    EXPECT_EQ(pings(), 0u);
    EXPECT_EQ(inboxChecks(), 0u);
    EXPECT_EQ(mp().callCount("loadKeys"), 0u);
    EXPECT_EQ(mp().objects.count("50"), 0u) << "no presence object without friends";
    ASSERT_EQ(reloads(), 1u);
    backend->answer("/getFriendsClub", {{"p", json::array({friendsfake::user(9)})}});
    EXPECT_EQ(events, (std::vector<std::string>{"friendsRequests", "friendsUpdated"}));
    halfSeconds(30);  // exactly 15 s after the last reload began
    EXPECT_EQ(reloads(), 1u);
    frame(0.25);
    EXPECT_EQ(reloads(), 2u);
}

TEST_F(FriendsCycle, AFailedReloadIsTriedAgainThreeSecondsLaterAndAnUnansweredOneIsNotRepeated) {
    friends->readyToStart(1000);
    halfSeconds(31);  // 15.5 s
    ASSERT_EQ(reloads(), 1u);
    // 20 s more, longer than the reload period, while the first request still waits for its
    // answer.
    halfSeconds(40);
    EXPECT_EQ(reloads(), 1u) << "one reload in flight at a time";
    // The three seconds until the retry count from here, the failure, and not from the time of the
    // request.
    backend->failNetwork("/getFriendsClub");
    EXPECT_EQ(App::_I_().popups, nullptr);
    halfSeconds(6);  // exactly 3 s after the failure
    EXPECT_EQ(reloads(), 1u);
    frame(0.25);
    EXPECT_EQ(reloads(), 2u);
    EXPECT_FALSE(ServerUtils::isErrorHandled()) << "no dialog for a failed reload";
}

TEST_F(FriendsCycle, AFailedPingIsTriedAgainAtTheNextPeriod) {
    befriend({7});
    friends->readyToStart(1000);
    mp().flush();
    mp().unreachable = true;
    halfSeconds(7);  // 3.5 s: the ping and the inbox check fail
    // The failed ping is in this count, as the client notes a call when it is asked and not when
    // it succeeds.
    const std::size_t failed = pings();
    EXPECT_EQ(mp().callCount("loadKeys"), 0u) << "no presence refresh after a failed ping";
    mp().unreachable = false;
    halfSeconds(6);  // 6.5 s: exactly one period after the failed ping
    EXPECT_EQ(pings(), failed);
    frame(0.25);
    EXPECT_EQ(pings(), failed + 1);
    EXPECT_EQ(mp().callCount("loadKeys"), 1u);
    EXPECT_EQ(inboxChecks(), 2u);
}

TEST_F(FriendsCycle, AnUnreachableServiceEndsEveryCallThroughItsFailure) {
    befriend({7});
    service->refuse = true;
    friends->readyToStart(1000);
    halfSeconds(31);
    // A refused sign-in yields no client, so no call gets as far as the queue.
    EXPECT_TRUE(mp().calls.empty());
    service->refuse = false;
    halfSeconds(6);
    // A lower bound is enough: a flag left set by a refused call would keep this count at zero.
    EXPECT_GE(pings(), 1u) << "the in-flight flags were cleared by the failures";
    EXPECT_GE(inboxChecks(), 1u);
}

TEST_F(FriendsCycle, AFriendIsOnlineWhileTheirPingIsNewerThanTenSeconds) {
    befriend({7, 8, 9});
    friends->readyToStart(1000);
    mp().flush();
    seePresence(7, 994);  // the friends' own pings
    seePresence(8, 993);
    halfSeconds(7);  // now 1003.5: the first ping and refresh
    auto& list = *friends->friendsList->listCurrent;
    EXPECT_TRUE(list[0]->online) << "994 > 1003.5 - 10";
    EXPECT_FALSE(list[1]->online) << "993 is older than ten seconds";
    EXPECT_FALSE(list[2]->online) << "no object: offline";
    EXPECT_EQ(std::count(events.begin(), events.end(), "updateOnliners"), 1);
    // At the next refresh the limit is 1007 - 10 = 997, so 997.5 still counts as online. One
    // period later it is 1000.5 and the same ping is too old.
    seePresence(7, 997.5);
    halfSeconds(7);  // 1007: the next ping
    EXPECT_TRUE(list[0]->online);
    seePresence(8, 1006);
    halfSeconds(7);  // 1010.5: friend 7 pinged last at 997.5, more than ten seconds ago
    EXPECT_FALSE(list[0]->online);
    EXPECT_TRUE(list[1]->online);
    // One event for each of the three refreshes.
    EXPECT_EQ(std::count(events.begin(), events.end(), "updateOnliners"), 3);
}

TEST_F(FriendsCycle, ExactlyTenSecondsOldReadsAsOffline) {
    befriend({7});
    friends->readyToStart(1000);
    mp().flush();
    // 1003.5 - 10 = 993.5 is the ping's own time; the comparison is strict, so an equal value
    // means offline.
    seePresence(7, 993.5);
    halfSeconds(7);  // now 1003.5
    EXPECT_FALSE(friends->friendsList->listCurrent->at(0)->online);
}

TEST_F(FriendsCycle, PurgeStopsTheCycleKeepsThePresenceObjectAndDropsLateAnswers) {
    befriend({7});
    friends->readyToStart(1000);
    mp().flush();
    halfSeconds(31);
    ASSERT_EQ(reloads(), 1u);
    // Leaves a second request waiting beside the unanswered reload, so that both answers come in
    // after the purge.
    friends->addFriend(9);
    friends->purge();
    EXPECT_EQ(mp().objects.count("50"), 1u) << "friends see the player offline once the object is old";
    // Forgets what was reported before, so that an event caused by one of the late answers would
    // stand out.
    events.clear();
    backend->answer("/getFriendsClub", club({7, 8}));
    backend->answer("/addFriend", club({7, 9}));
    EXPECT_TRUE(friends->friendsList->listCurrent->empty());
    EXPECT_TRUE(events.empty());
    const auto calls = mp().calls.size();
    halfSeconds(40);
    EXPECT_EQ(mp().calls.size(), calls) << "no cycle after a purge";
    EXPECT_EQ(reloads(), 1u);
    EXPECT_EQ(friends->serverNow(), 0);
}

TEST_F(FriendsCycle, ATimeAnswerAfterPurgeStartsNothing) {
    friends->goOnline();
    friends->purge();
    backend->answer("/getTime", {{"t", 5000}});
    // 20 s, enough for a reload to be due if the late answer had started the cycle.
    halfSeconds(40);
    EXPECT_EQ(reloads(), 0u);
}

TEST_F(FriendsCycle, AFailedTimeRequestOffersARetryThatBringsTheServiceOnline) {
    auto popups = std::make_shared<RecordingPopups>();
    App::_I_().popups = popups;
    friends->goOnline();
    backend->failNetwork("/getTime");
    ASSERT_NE(popups->top(), nullptr);
    popups->top()->ok();
    popups->finishRemoval();
    // The failed request was taken out of the pending list, so the one counted here is the retry.
    ASSERT_EQ(backend->count("/getTime"), 1u);
    backend->answer("/getTime", {{"t", 5000}});
    frame();
    EXPECT_EQ(reloads(), 1u) << "started as after a game screen: the reload at the next frame";
    // The server clock starts at the answered 5000 and has moved by one frame of 0.05 s.
    EXPECT_DOUBLE_EQ(friends->serverNow(), 5000.05);
}

TEST_F(FriendsCycle, CancellingTheTimeRetryMarksTheServiceOfflineAndAsksToQuit) {
    auto popups = std::make_shared<RecordingPopups>();
    App::_I_().popups = popups;
    friends->goOnline();
    backend->failNetwork("/getTime");
    ASSERT_NE(popups->top(), nullptr);
    popups->top()->cancel();
    EXPECT_FALSE(friends->isOnline());
    const std::string quit = "confirm:" + App::_I_().languages->STRINGS().exitGameTitle + "|";
    // Compares just the start of the entry, since the text after the title does not matter here.
    EXPECT_TRUE(std::any_of(popups->journal.begin(), popups->journal.end(),
                            [&](const std::string& j) { return j.rfind(quit, 0) == 0; }));
}
