/*
 * Checks the challenge handshake of FriendsManager from the local side, with the states as
 * integers: 1 asks, 2 accepts, 3 confirms and 0 declines or cancels. A request is put into the
 * in-memory inbox, the clock is moved until the next check, and the outcome is read from the
 * host's card, the requests sent, the rooms asked for and challengeView. Buttons are pressed by
 * calling the card's own callbacks. Since start replaces the service, its client and the host,
 * client flags such as failJoins have to be set after it.
 */
#include "FriendsFixture.h"

#include "engine/playerio/MatchJoiner.h"
#include "lang/LanguageManager.h"

using nlohmann::json;

namespace {

const Strings& S() { return App::_I_().languages->STRINGS(); }

} // namespace

// The local player (id 50) with friends 7, 8 and 60 online; each case builds
// the local side's situation through the service's own steps and the friend's
// requests, then one incoming request meets one inbox check.
class FriendlyHandshake : public FriendsFixture {
protected:
    // Leaves the service idle with its first inbox check behind it. The order matters: fresh
    // clears online, so the friends are listed after it, and they are in place before readyToStart
    // because no inbox check runs without friends.
    void start() {
        fresh();
        befriend({7, 8, 60});
        online = {7, 8, 60};
        friends->readyToStart(1000);
        nextCheck();  // the first check, which deletes every waiting challenge
    }
    // Takes 3.5 s of clock time, so one new inbox check sees the request, and the calls it starts
    // are flushed before this returns.
    void incoming(std::int64_t from, int state) {
        challengeFrom(from, state);
        nextCheck();
    }
    void pressOk() {
        ASSERT_NE(host->card(), nullptr);
        // Copied out of the card, because the callback can remove or replace the card that holds
        // it, which would destroy the function while it runs.
        auto ok = host->card()->onOk;
        ASSERT_TRUE(ok);
        ok(host->card()->user->id);
        // Runs the sends and joins the button asked for, so the caller can look at them at once.
        mp().flush();
    }
    void pressCancel() {
        ASSERT_NE(host->card(), nullptr);
        auto cancel = host->card()->onCancel;
        ASSERT_TRUE(cancel);
        cancel(host->card()->user->id);
        mp().flush();
    }
    std::string shown() const { return host->card() ? host->card()->message : std::string("none"); }
};

TEST_F(FriendlyHandshake, EveryInboxRuleAsOneTable) {
    using Setup = std::function<void()>;
    const Setup idle = [] {};
    // The setups reach the service through the fixture when they run, not when they are built,
    // since start replaces it for each row.
    const Setup challenging7 = [this] {
        this->friends->challenge(7);
        this->mp().flush();
    };
    const Setup challenging60 = [this] {
        this->friends->challenge(60);
        this->mp().flush();
    };
    const Setup answering7 = [this] { this->incoming(7, 1); };
    const Setup accepted7 = [this] {
        this->incoming(7, 1);
        this->pressOk();
    };
    const Setup declinedBy7 = [this] {
        this->incoming(7, 1);
        this->incoming(7, 0);
    };
    const Setup cancelledOn7 = [this] {
        this->incoming(7, 1);
        this->pressCancel();
    };
    // The first request after a cancel is deleted without being read. Here the 2 uses that up, so
    // the row's own request is the second one and is judged by its state.
    const Setup cancelledOn7AndItsNextRequestEaten = [this] {
        this->incoming(7, 1);
        this->pressCancel();
        this->incoming(7, 2);
    };
    const Setup noEnergy = [] { App::_I_().user->userData()->energy = 0; };
    const Setup noEnergyAnsweringFailed = [this] {
        App::_I_().user->userData()->energy = 0;
        this->incoming(7, 1);
        this->pressOk();  // the requirement check fails: challenges stay disabled
        this->host->energyCancel();
    };
    // The 0 from friend 8 arrives while the energy is too low. The energy then goes back to 10,
    // but the service is still in the state it took on, and that is what the row's request from 60
    // meets.
    const Setup noEnergyWaitingToRecharge = [this] {
        App::_I_().user->userData()->energy = 0;
        this->incoming(8, 0);
        App::_I_().user->userData()->energy = 10;
    };
    // Runs after start, so it needs a second fresh to get a service that has not done its first
    // check; the row's own check is then the first one.
    const Setup firstCheckPending = [this] {
        this->fresh();
        this->befriend({7, 8, 60});
        this->online = {7, 8, 60};
        this->friends->readyToStart(1000);
    };
    struct Case {
        const char* name;
        Setup setup;
        std::int64_t from;
        int state;
        // Whether the request has left the inbox after the check; with false it stays there for a
        // later check.
        bool deleted;
        std::string shown;  // the card after the check, "none" without one
        std::vector<int> sent;  // the states sent to `from` during the check
        // -1 stands for no partner.
        std::int64_t partner;
        bool preparing = false;
    };
    const std::string request = S().challengeRequest, acceptedCard = S().challengeAccepted,
                      declined = S().challengeWasCanceled, waiting = S().waitingForOpponentResponce;
    // The own id 50 decides the crossing rows: it is larger than 7, so the 1 from 7 is dropped and
    // the waiting card stays; it is smaller than 60, so the 1 from 60 becomes the request card.
    // The sent list is empty in each row: these checks change cards and state but send nothing.
    const std::vector<Case> cases = {
        {"the first check deletes every challenge unseen", firstCheckPending, 7, 1, true, "none", {}, -1},
        {"a 3 without a partner is deleted and ignored", idle, 7, 3, true, "none", {}, -1},
        {"idle: a friend's 1 shows the request card", idle, 7, 1, true, request, {}, 7},
        {"idle: a friend's 2 shows the accepted card", idle, 7, 2, true, acceptedCard, {}, 7},
        {"idle: a friend's 0 shows the declined card", idle, 7, 0, true, declined, {}, -1},
        {"idle: a stranger's 1 is deleted", idle, 9, 1, true, "none", {}, -1},
        {"idle: a state outside 0 to 3 is deleted", idle, 7, 5, true, "none", {}, -1},
        {"crossing challenges, own id larger: the incoming 1 goes silently", challenging7, 7, 1, true, waiting, {}, 7},
        {"crossing challenges, own id smaller: the incoming 1 is answered", challenging60, 60, 1, true, request, {}, 60},
        {"challenging: the partner's 2 shows the accepted card", challenging7, 7, 2, true, acceptedCard, {}, 7},
        {"challenging: the partner's 0 shows the declined card", challenging7, 7, 0, true, declined, {}, -1},
        {"challenging: another friend's 1 waits untouched", challenging7, 8, 1, false, waiting, {}, 7},
        {"accepted: the partner's 3 starts the match", accepted7, 7, 3, true, "none", {}, 7, true},
        {"accepted: the partner's 0 shows the declined card", accepted7, 7, 0, true, declined, {}, -1},
        {"answering: the partner's 0 shows the declined card", answering7, 7, 0, true, declined, {}, -1},
        {"notified: a friend's new 1 replaces the declined card", declinedBy7, 7, 1, true, request, {}, 7},
        {"after a cancel the friend's next request is deleted unread", cancelledOn7, 7, 2, true, "none", {}, -1},
        {"after a cancel a 2 is ignored until a new 1", cancelledOn7AndItsNextRequestEaten, 7, 2, true, "none", {}, -1},
        {"after a cancel a new 1 is shown", cancelledOn7AndItsNextRequestEaten, 7, 1, true, request, {}, 7},
        {"unable to play: a 1 is shown and stays in the inbox", noEnergy, 7, 1, false, request, {}, 7},
        {"unable to play: a 0 is shown and deleted", noEnergy, 7, 0, true, declined, {}, -1},
        {"challenges disabled: the state shown before waits unseen", noEnergyAnsweringFailed, 7, 1, false, "none", {},
         7},
        {"waiting to recharge: no crossing rule, the 1 is shown", noEnergyWaitingToRecharge, 60, 1, true, request, {},
         60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        c.setup();
        // The setup may have sent states already, such as the 1 of challenging7; counting them
        // first lets the comparison below look at this check alone.
        const auto sentBefore = statesSentTo(c.from).size();
        const auto id = challengeFrom(c.from, c.state);
        nextCheck();
        EXPECT_EQ(!mp().holds(id), c.deleted);
        EXPECT_EQ(shown(), c.shown);
        auto sent = statesSentTo(c.from);
        EXPECT_EQ(std::vector<int>(sent.begin() + static_cast<std::ptrdiff_t>(sentBefore), sent.end()), c.sent);
        const auto v = friends->challengeView();
        EXPECT_EQ(v.partner, c.partner);
        EXPECT_EQ(v.prepareToStart, c.preparing);
        // The client is new for each row, so a room id found in joins belongs to this row.
        EXPECT_EQ(!mp().joins.empty(), c.preparing);
        if (c.shown != "none") {
            EXPECT_TRUE(v.wallUp) << "a card stands on the wall";
        }
        // The App and its user outlive fresh, so an energy of 0 would carry over into the next
        // row.
        App::_I_().user->userData()->energy = 10;
    }
}

TEST_F(FriendlyHandshake, BothSidesMeetInOneRoomTheAcceptingFriendFirst) {
    start();
    // Local is the challenger: 1 sent, the friend's 2 arrives, OK confirms with 3.
    friends->challenge(7);
    mp().flush();
    EXPECT_EQ(statesSentTo(7), (std::vector<int>{1}));
    EXPECT_EQ(shown(), S().waitingForOpponentResponce);
    // There is nothing to confirm until the friend answers; the waiting card can still be
    // cancelled.
    EXPECT_FALSE(host->card()->okEnabled);
    incoming(7, 2);
    pressOk();
    EXPECT_EQ(statesSentTo(7), (std::vector<int>{1, 3}));
    // Neither enterJoins nor failJoins is set, so the join stays unanswered and the match stays in
    // preparation.
    ASSERT_EQ(mp().joins.size(), 1u);
    // The friend who accepted comes first, then the challenger: 7 accepted and 50 asked. With this
    // order both sides can arrive at the same id.
    EXPECT_EQ(mp().joins[0], "Friendly_7_50");
    EXPECT_TRUE(host->ignoreBack) << "back navigation does nothing while the match is prepared";
    EXPECT_NE(std::find(host->log.begin(), host->log.end(), "waitingPopup"), host->log.end());

    // Local is the challenged one: its 2 answered by the friend's 3.
    start();
    incoming(60, 1);
    EXPECT_EQ(shown(), S().challengeRequest);
    pressOk();
    EXPECT_EQ(statesSentTo(60), (std::vector<int>{2}));
    EXPECT_EQ(shown(), S().waitingForOpponentResponce);
    incoming(60, 3);
    // Still a single join, since start brought a new client with an empty list. This time 50
    // accepted and 60 asked, so 50 comes first.
    ASSERT_EQ(mp().joins.size(), 1u);
    EXPECT_EQ(mp().joins[0], "Friendly_50_60");
}

TEST_F(FriendlyHandshake, CancelSendsZeroAndTheFriendsNextRequestIsDeletedUnread) {
    start();
    incoming(7, 1);
    pressCancel();
    EXPECT_EQ(statesSentTo(7), (std::vector<int>{0}));
    EXPECT_EQ(shown(), "none");
    const auto v = friends->challengeView();
    // Partner 7 is remembered here after the cancel; the table's rows after a cancel show what
    // then happens to the next requests.
    EXPECT_EQ(v.pendingRemoval, 7);
    EXPECT_TRUE(v.lastActionCancel);
    EXPECT_FALSE(v.wallUp);
    // The waiting card's Cancel ends a challenge the same way.
    start();
    friends->challenge(8);
    mp().flush();
    pressCancel();
    EXPECT_EQ(statesSentTo(8), (std::vector<int>{1, 0}));
    EXPECT_EQ(shown(), "none");
    EXPECT_FALSE(friends->challengeView().wallUp);
}

TEST_F(FriendlyHandshake, APartnerWhoGoesOfflineTurnsTheCardIntoTheOfflineCardAndGetsAZero) {
    start();
    incoming(7, 1);
    online.erase(7);
    // Taking 7 out of online just stops the refreshing: its last ping would count as new for ten
    // seconds, and the check comes after 3.5. Removing the object makes the friend offline at
    // once.
    mp().objects.erase("7");
    nextCheck();
    EXPECT_EQ(shown(), S().challengeOppGoesOffline);
    EXPECT_FALSE(host->card()->hasCancel);
    EXPECT_EQ(statesSentTo(7), (std::vector<int>{0}));
    EXPECT_EQ(friends->challengeView().partner, -1);
    // The offline card still waits for its OK, so the wall stays up although the partner is gone.
    EXPECT_TRUE(friends->challengeView().wallUp);
    pressOk();
    EXPECT_EQ(shown(), "none");
    EXPECT_FALSE(friends->challengeView().wallUp);
    nextCheck();
    EXPECT_EQ(statesSentTo(7), (std::vector<int>{0})) << "the check is dropped with the card";
}

TEST_F(FriendlyHandshake, RequirementChecksStopTheChallengeBeforeAnythingIsSent) {
    start();
    App::_I_().user->userData()->energy = 1;  // the price is 2
    friends->challenge(7);
    mp().flush();
    EXPECT_TRUE(statesSentTo(7).empty());
    EXPECT_TRUE(friends->challengeView().disableChallenges);
    ASSERT_TRUE(host->energyOk);
    // Stands for the player pressing OK in the popup; the host kept this callback from
    // showNotEnoughEnergy.
    host->energyOk();
    EXPECT_FALSE(friends->challengeView().disableChallenges) << "the own challenge's check re-enables challenges";
    EXPECT_EQ(host->log.back(), "energyShop");

    start();
    auto& u = *App::_I_().user->userData();
    // The user is kept by start and still has the energy 1 from the case above, which would fail
    // the energy check here too.
    u.energy = 10;
    u.cueCrr = 4;
    u.cues = {{4, 0}};
    incoming(7, 1);
    pressOk();
    EXPECT_EQ(host->log.back(), "expiredCue 4");
    EXPECT_TRUE(statesSentTo(7).empty()) << "a failed check sends nothing; the partner's card stays";
    ASSERT_TRUE(host->cueAction);
    host->cueAction();
    EXPECT_TRUE(friends->challengeView().disableChallenges) << "answering keeps challenges disabled";
    EXPECT_EQ(friends->challengeView().partner, 7);
    u.cueCrr = 1;
}

TEST_F(FriendlyHandshake, AChallengeToSomeoneWhoIsNoFriendDoesNothing) {
    start();
    friends->challenge(9);
    mp().flush();
    EXPECT_TRUE(mp().sent.empty());
    EXPECT_EQ(shown(), "none");
}

TEST_F(FriendlyHandshake, GoingOfflineClearsTheHandshakeWithoutSending) {
    start();
    incoming(7, 1);
    pressOk();
    // The 2 sent by pressOk is already counted, so a 0 sent to the partner on going offline would
    // raise the number.
    const auto sent = mp().sent.size();
    // The host is asked for its screen when the event arrives, so the flag has to be set before
    // the dispatch.
    host->gameScreen = true;
    App::_I_().events->dispatchEventWith(App::SCREEN_CHANGED);
    mp().flush();
    EXPECT_EQ(mp().sent.size(), sent);
    EXPECT_EQ(shown(), "none");
    const auto v = friends->challengeView();
    EXPECT_EQ(v.partner, -1);
    EXPECT_FALSE(v.wallUp);
    EXPECT_FALSE(host->ignoreBack);
}

TEST_F(FriendlyHandshake, AFailedRoomJoinEndsTheStartWithTheConnectionPopup) {
    start();
    mp().failJoins = true;
    friends->challenge(7);
    mp().flush();
    incoming(7, 2);
    pressOk();  // 3 sent, the join is asked and fails
    mp().flush();
    EXPECT_EQ(host->log.back(), "connectionFailed " + S().failedToConnectToServer);
    const auto v = friends->challengeView();
    EXPECT_FALSE(v.prepareToStart);
    EXPECT_FALSE(v.wallUp);
    EXPECT_FALSE(v.waitingPopupUp);
    EXPECT_EQ(v.partner, -1);
    EXPECT_FALSE(host->ignoreBack);
}

TEST_F(FriendlyHandshake, PurgeResetsTheHandshakeAndLateAnswersChangeNothing) {
    start();
    incoming(7, 1);
    challengeFrom(7, 0);
    for (int i = 0; i < 6; ++i) frame(0.5);
    frame(0.5);  // the check starts; its refresh waits in the queue
    friends->purge();
    mp().flush();
    const auto v = friends->challengeView();
    EXPECT_EQ(v.partner, -1);
    EXPECT_FALSE(v.wallUp);
    // The state last shown for this friend is cleared along with the partner and the wall.
    EXPECT_EQ(friends->displayedState(7), FriendlyChallenge::STATE_INVALID);
    EXPECT_EQ(shown(), "none");
}

TEST_F(FriendlyHandshake, TheRoomsGreetingOpensAFriendlyGameWithoutHonorsAndALostRoomBeforeItEndsTheStart) {
    std::vector<MatchGameStart> opened;
    // The opener is reached through a static call and outlives the test, while the lambda refers
    // to the local vector, so the last line of the test takes it out again.
    MatchJoiner::gameOpener() = [&](const MatchGameStart& s) { opened.push_back(s); };
    start();
    mp().enterJoins = true;
    incoming(7, 1);
    pressOk();
    incoming(7, 3);
    ASSERT_EQ(mp().rooms.size(), 1u);
    // 50 comes first because the local side accepted the challenge.
    EXPECT_EQ(mp().rooms[0]->id, "Friendly_50_7");
    // The room is lost before it greets: "Something went wrong".
    mp().rooms[0]->drop();
    EXPECT_EQ(host->log.back(), "connection" + std::string("Failed ") + S().errorUnknown);
    EXPECT_FALSE(friends->challengeView().prepareToStart);

    start();
    mp().enterJoins = true;
    incoming(7, 1);
    pressOk();
    incoming(7, 3);
    ASSERT_EQ(mp().rooms.size(), 1u);
    platform::RoomMessage welcome("welcome");
    // The greeting's first value is JSON as text and not an object, hence the dump. ud is the
    // local player, oppud the friend.
    welcome.add(json{{"ud", {{"id", 50}}}, {"oppud", {{"id", 7}}}, {"common", {{"table", 0}}}}.dump()).add(true);
    mp().rooms[0]->deliver(welcome);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_FALSE(opened[0].unlockHonors) << "friendly matches track no honors";
    // The size is compared and not the last entry, so anything the drop causes on the host's log
    // would show.
    const auto logged = host->log.size();
    mp().rooms[0]->drop();
    EXPECT_EQ(host->log.size(), logged) << "after the greeting the match handles disconnects";
    MatchJoiner::gameOpener() = nullptr;
}
