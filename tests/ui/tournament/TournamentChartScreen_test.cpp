// The bracket screen: its server clock, its polling, the labels of each
// round state, the once-per-round join of the player's match room, the room
// check after a poll and the stay warning. The back end answers when the
// test says so; clocks move by hand.
#include "ui/tournament/ChartFixture.h"

#include "Dev.h"
#include "engine/playerio/TournamentMatchJoiner.h"
#include "lang/LanguageManager.h"
#include "ui/popups/ConfirmationPopup.h"
#include "ui/tournament/PleaseWaitView.h"
#include "ui/tournament/Scroller.h"
#include "ui/tournament/TitleBar.h"

namespace {

using chart::json;

class TournamentChartScreenTest : public ChartTest {
protected:
    // Frames for `s` seconds; every outstanding poll is answered by `next`.
    void pump(double s, const std::function<json()>& next) {
        const int n = static_cast<int>(std::lround(s * 60));
        for (int i = 0; i < n; ++i) {
            frames(1);
            while (!backend->calls.empty()) backend->answer(next());
        }
    }
    std::size_t joins() const { return service->clients.empty() ? 0 : service->client().joins.size(); }
};

TEST_F(TournamentChartScreenTest, TheServerClockFollowsOnlyLaterTimesOrOnesMoreThanASecondEarlier) {
    auto screen = open();
    ASSERT_TRUE(screen);
    ASSERT_EQ(backend->calls.size(), 1u);
    EXPECT_TRUE(backend->calls.front().whole);
    EXPECT_EQ(backend->calls.front().league, 2);
    // The device clock stands still at T0 + 0.25 from here on, so only answers move the server clock.
    deviceMs = (T0 + 0.25) * 1000;
    const double device = deviceMs;
    auto poll = [&](double t) {
        json a = answer(1, 1000, 128, chart::bracketWithMe(0));
        a["t"] = t;
        while (backend->calls.empty()) {
            platform::FrameClock::main().advanceTime(1.0 / 60);
            deviceMs = device;
        }
        backend->answer(a);
    };
    // A new clock reads the device: T0 + 0.25.
    EXPECT_DOUBLE_EQ(screen->apiClock().unixSeconds(), T0 + 0.25);
    struct Case {
        double t;      // the answer's time
        double clock;  // the server clock afterwards
    };
    // Each case starts from where the one before left the clock.
    const Case cases[] = {
        {T0 + 0.9, T0 + 0.25},  // cut to T0: neither later nor more than 1 s earlier
        {T0 + 1.0, T0 + 1},     // later
        {T0 + 0.5, T0 + 1},     // cut to T0: exactly 1 s earlier, kept
        {T0 - 0.5, T0 - 1},     // cut to T0 - 1: more than 1 s earlier
        {T0 + 0.99, T0},        // cut to T0: later
        {1e300, T0},            // no clock's time: refused
        {-5, T0},               // before 1970: refused
    };
    for (const auto& c : cases) {
        poll(c.t);
        EXPECT_DOUBLE_EQ(screen->apiClock().unixSeconds(), c.clock) << "an answer at T0 + " << (c.t - T0);
    }
    EXPECT_EQ(screen->phase(), TournamentChartScreen::ScreenPhase::LOADED);
}

// When each poll is sent: the screen time of each sending, answered at once.
std::vector<double> sendTimes(ChartTest& t, chart::FakeTournamentBackend& backend, TournamentChartScreen& screen, double seconds,
                              const std::function<json()>& next, const std::function<void()>& frame) {
    std::vector<double> times;
    const int n = static_cast<int>(std::lround(seconds * 60));
    for (int i = 0; i < n; ++i) {
        frame();
        while (!backend.calls.empty()) {
            times.push_back(screen.timeTotal());
            backend.answer(next());
        }
    }
    (void)t;
    return times;
}

TEST_F(TournamentChartScreenTest, AParticipantIsPolledEvery088SecondsAndAWatcherEvery618) {
    for (bool participant : {true, false}) {
        SCOPED_TRACE(participant ? "participant" : "watcher");
        auto screen = open();
        ASSERT_TRUE(screen);
        const json td = participant ? chart::bracketWithMe(3) : chart::bracket([](int m, int side) { return 100 + 2 * m + side; });
        backend->answer(answer(1, 1000, 128, td, participant));
        ASSERT_EQ(screen->localUserIsParticipant(), participant);
        const double period = participant ? TournamentChartScreen::PING_PERIOD_PARTICIPANT : TournamentChartScreen::PING_PERIOD_WATCHER;
        EXPECT_DOUBLE_EQ(screen->pingPeriod(), period);
        const auto times = sendTimes(*this, *backend, *screen, 20, [&] { return answer(1, 1000, 128, td, participant); },
                                     [this] { frames(1); });
        ASSERT_GE(times.size(), 3u);
        // Sent on the first frame at or past the last sending plus the period.
        for (std::size_t i = 1; i < times.size(); ++i) {
            EXPECT_GE(times[i] - times[i - 1], period - 1e-9);
            EXPECT_LT(times[i] - times[i - 1], period + 1.0 / 60 + 1e-9);
        }
        EXPECT_NEAR(static_cast<double>(times.size()), std::floor(20 / period), 1.0);
        screens->purge();
    }
}

TEST_F(TournamentChartScreenTest, NoPollIsSentWhileOneIsOutstandingAndAFailureThatIsNotOfTheNetworkLetsPollingGoOn) {
    auto screen = open();
    ASSERT_TRUE(screen);
    backend->answer(answer(1, 1000, 128, chart::bracketWithMe(0)));
    seconds(5);
    // One poll went out and was never answered: nothing more is sent.
    EXPECT_EQ(backend->calls.size(), 1u);
    EXPECT_TRUE(screen->pinging());
    // The back end refuses it (not a network failure): nothing is shown, and the next period polls again.
    backend->fail(ServerError::SOMETHING_WENT_WRONG);
    EXPECT_FALSE(screen->pinging());
    EXPECT_FALSE(ServerUtils::isErrorHandled());
    seconds(1);
    EXPECT_EQ(backend->calls.size(), 1u) << "polling goes on after the refusal";
    EXPECT_FALSE(backend->calls.front().whole);
}

TEST_F(TournamentChartScreenTest, AWholeAnswerWithoutABracketWaitsAndAsksAgainEvery088Seconds) {
    auto screen = open();
    ASSERT_TRUE(screen);
    json noBracket = answer(1, 1000, 128, json());
    backend->answer(noBracket);
    EXPECT_EQ(screen->phase(), TournamentChartScreen::ScreenPhase::WAITING);
    frames(1);
    EXPECT_TRUE(screen->waitText()->visible());
    const auto times = sendTimes(*this, *backend, *screen, 5, [&] { return noBracket; }, [this] { frames(1); });
    ASSERT_GE(times.size(), 4u);
    for (std::size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 0.88, 1.0 / 60 + 1e-9);
    // The bracket comes: the screen loads and polls the current data from then on.
    seconds(1);
    ASSERT_EQ(backend->calls.size(), 1u);
    EXPECT_TRUE(backend->calls.front().whole);
    backend->answer(answer(1, 1000, 128, chart::bracketWithMe(0)));
    EXPECT_EQ(screen->phase(), TournamentChartScreen::ScreenPhase::LOADED);
    frames(1);
    EXPECT_FALSE(screen->waitText()->visible());
    seconds(1);
    ASSERT_EQ(backend->calls.size(), 1u);
    EXPECT_FALSE(backend->calls.front().whole);
}

TEST_F(TournamentChartScreenTest, APollAnswerWithoutTimeIsNotAppliedAndOneWithoutBracketEndsTheTournament) {
    auto screen = open();
    ASSERT_TRUE(screen);
    backend->answer(answer(1, 1000, 128, chart::bracketWithMe(0)));
    seconds(1);
    json noTime = answer(2, 1000, 64, chart::bracketWithMe(0));
    noTime.erase("t");
    backend->answer(noTime);
    EXPECT_EQ(screen->model()->currentRoundNumber(), 1) << "an answer without 't' changes nothing";
    seconds(1);
    json over = {{"t", std::floor(now())}};
    backend->answer(over);
    frames(1);
    EXPECT_EQ(screen->model()->state, TournamentState::POST_TOURNAMENT);
    EXPECT_EQ(screen->titleBar()->textLeft(), App::_I_().languages->STRINGS().tournamentOver);
    seconds(10);
    EXPECT_TRUE(backend->calls.empty()) << "no poll after the tournament is over";
    EXPECT_FALSE(screen->leavingIsDangerous());
}

TEST_F(TournamentChartScreenTest, TheTitleBarAndTheBandFollowTheState) {
    const auto& s = App::_I_().languages->STRINGS();
    auto screen = open();
    ASSERT_TRUE(screen);
    // Round 1 in 400 s: before the tournament.
    backend->answer(answer(1, 400, 128, chart::bracketWithMe(16)));
    frames(2);
    EXPECT_EQ(screen->model()->state, TournamentState::PRE_TOURNAMENT);
    EXPECT_EQ(screen->titleBar()->textLeft(), s.tournamentStartsIn);
    EXPECT_EQ(screen->titleBar()->textRight(), "");
    // The break before round 4 (br = 4, bd = 300) rests in the bracket with its length.
    ASSERT_TRUE(screen->bracket()->breakTimeFloaty);
    EXPECT_TRUE(screen->bracket()->breakTimeFloaty->isEnabled());
    EXPECT_FALSE(screen->bracket()->breakTimeFloaty->isFloating());
    EXPECT_EQ(screen->bracket()->breakTimeFloaty->text(), s.breakTime + "5:00");
    // 200 s later (slot 16: no stagger): about to start.
    pump(200, [&] { return answer(1, 400 - (now() - T0), 128, chart::bracketWithMe(16)); });
    EXPECT_EQ(screen->model()->state, TournamentState::PRE_ROUND_START);
    EXPECT_EQ(screen->titleBar()->textLeft(), s.round + "1");
    EXPECT_EQ(screen->titleBar()->textRight().rfind(s.isAboutToStart, 0), 0u);
    // In progress once the round has started.
    pump(201, [&] { return answer(1, 400 - (now() - T0), 128, chart::bracketWithMe(16)); });
    EXPECT_EQ(screen->model()->state, TournamentState::PRE_ROUND_DEADLINE);
    EXPECT_EQ(screen->titleBar()->textRight(), s.inProgress + "128" + s.matchesLeft);
    // The break: round 4 more than 30 s away; the band floats with the time left.
    pump(2, [&] {
        json a = answer(4, 200, 16, chart::bracketWithMe(16));
        a["nrt"] = std::floor(T0 + 2000);
        return a;
    });
    EXPECT_EQ(screen->model()->state, TournamentState::BREAKTIME);
    EXPECT_EQ(screen->titleBar()->textLeft(), s.round + "4");
    EXPECT_EQ(screen->titleBar()->textRight(), "");
    EXPECT_TRUE(screen->bracket()->breakTimeFloaty->isFloating());
    EXPECT_EQ(screen->bracket()->breakTimeFloaty->text().rfind(s.breakTime, 0), 0u);
}

TEST_F(TournamentChartScreenTest, MinutesAndSecondsAreCutTowardZero) {
    const std::pair<double, const char*> cases[] = {{75, "1:15"}, {5, "0:05"}, {59.9, "0:59"}, {600, "10:00"}, {3600, "60:00"}, {0, "0:00"}, {-75, "-1:15"},
                                                    // out of any clock's range: held, never overflowing
                                                    {1e300, "16666666666:40"}, {-1e300, "-16666666666:40"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(TournamentChartScreen::toMinutesSeconds(seconds), text) << seconds;
}

TEST_F(TournamentChartScreenTest, ThePlayersRoomIsJoinedOnceInARoundAndLeftWhenItsMatchIsOver) {
    auto screen = open();
    ASSERT_TRUE(screen);
    // Slot 0: the round starts 8 s after nrt for this client.
    const double nrt = std::floor(now() + 20);
    json td = chart::bracketWithMe(0);
    auto poll = [&] {
        json a = answer(1, 0, 128, td);
        a["nrt"] = nrt;
        return a;
    };
    backend->answer(poll());
    pump(20 + 7, poll);
    EXPECT_EQ(screen->model()->state, TournamentState::PRE_ROUND_START);
    EXPECT_EQ(screen->lastRoundDeadline(), -1);
    pump(1.5, poll);
    ASSERT_EQ(screen->model()->state, TournamentState::PRE_ROUND_DEADLINE);
    EXPECT_EQ(screen->lastRoundDeadline(), 1);
    EXPECT_EQ(screen->lastEnteredMatch(), 1000);
    EXPECT_EQ(Dev::lastLeagueId, 2) << "the league of the room being joined, for the return";
    ASSERT_TRUE(screen->roomJoiner());
    EXPECT_EQ(screen->roomJoiner()->matchId, 1000);
    auto room = accept();
    ASSERT_TRUE(room);
    const std::size_t joined = joins();
    EXPECT_EQ(joined, 1u);
    const auto& j = service->client().joins.back();
    EXPECT_EQ(j->roomData.value("leagueId", 0), 2);
    EXPECT_EQ(j->roomData.value("roundNumber", 0), 1);
    frames(1);
    // Waiting in the room: the panel with the deadline's countdown.
    EXPECT_TRUE(screen->pleaseWait()->visible());
    EXPECT_EQ(screen->pleaseWait()->text().rfind(App::_I_().languages->STRINGS().pleaseStayOnScreen + "\n", 0), 0u);
    // The entry deadline passes: in progress, no second join.
    pump(60, poll);
    EXPECT_EQ(screen->model()->state, TournamentState::ROUND_IN_PROGRESS);
    EXPECT_EQ(joins(), joined);
    // The next round is announced while the player still waits in the old room, whose match is over:
    // the room is left, and this round is not joined again.
    td[0][0]["w"] = 12;
    td[1][0]["lid"] = 12;
    td[1][0]["rid"] = 130;
    auto next = [&] {
        json a = answer(2, 0, 64, td);
        a["nrt"] = nrt + 200;
        return a;
    };
    pump(1, next);
    EXPECT_FALSE(screen->roomJoiner()->isConnected());
    EXPECT_EQ(screen->lastEnteredMatch(), -1);
    EXPECT_EQ(screen->lastRoundDeadline(), 1);
    // Round 2 joins its own room once its (staggered) start has come.
    pump(150, next);
    EXPECT_EQ(screen->model()->state, TournamentState::PRE_ROUND_DEADLINE);
    EXPECT_EQ(screen->lastRoundDeadline(), 2);
    EXPECT_EQ(screen->lastEnteredMatch(), 1200);
}

TEST_F(TournamentChartScreenTest, ARoundWithNoMatchesLeftOrAPlayerAlreadyInTheNextRoundJoinsNothing) {
    struct Case {
        const char* name;
        int ml;
        bool alreadyAhead;
    };
    for (const Case& c : {Case{"no matches left", 0, false}, Case{"latest slot in the next round", 10, true}}) {
        SCOPED_TRACE(c.name);
        auto screen = open();
        ASSERT_TRUE(screen);
        json td = chart::bracketWithMe(16);
        if (c.alreadyAhead) {
            td[0][16]["w"] = 12;
            td[1][8]["lid"] = 12;
        }
        const double nrt = std::floor(now() - 100);
        auto poll = [&] {
            json a = answer(1, 0, c.ml, td);
            a["nrt"] = nrt;
            return a;
        };
        backend->answer(poll());
        pump(3, poll);
        EXPECT_EQ(screen->model()->state, c.ml > 0 ? TournamentState::ROUND_IN_PROGRESS : TournamentState::INVALID);
        EXPECT_EQ(screen->lastRoundDeadline(), -1);
        EXPECT_EQ(joins(), 0u);
        screens->purge();
    }
}

TEST_F(TournamentChartScreenTest, LeavingAsksAPlayerStillInTheRunningAndNobodyElse) {
    const auto& s = App::_I_().languages->STRINGS();
    for (const char* who : {"watcher", "eliminated", "in the running"}) {
        SCOPED_TRACE(who);
        const std::string w = who;
        screens->purge();
        popups->purge();
        screens->open(ScreenKind::of<chart::HistoryScreen>("HistoryScreen"));
        frames(2);
        auto screen = open();
        ASSERT_TRUE(screen);
        json td = w == "watcher" ? chart::bracket([](int m, int side) { return 100 + 2 * m + side; }) : chart::bracketWithMe(2);
        if (w == "eliminated") td[0][2]["w"] = 105;
        backend->answer(answer(1, 100, 128, td, w != "watcher"));
        frames(2);
        EXPECT_EQ(screen->leavingIsDangerous(), w == "in the running");
        back();
        frames(60);
        if (w != "in the running") {
            EXPECT_NE(screens->getCurrentScreen(), screen) << "goes back at once";
            continue;
        }
        ASSERT_TRUE(screen->stayWarning());
        EXPECT_EQ(screens->getCurrentScreen(), screen);
        // Cancel keeps the screen; OK goes back.
        tap(*screen->stayWarning()->cancelButton());
        frames(60);
        EXPECT_FALSE(screen->stayWarning());
        EXPECT_EQ(screens->getCurrentScreen(), screen);
        back();
        frames(60);
        ASSERT_TRUE(screen->stayWarning());
        EXPECT_EQ(screen->stayWarning()->titleLabel()->text(), s.areYouSureLeave);
        tap(*screen->stayWarning()->okButton());
        frames(60);
        EXPECT_NE(screens->getCurrentScreen(), screen);
    }
}

TEST_F(TournamentChartScreenTest, AFailedRoomJoinIsShownAndTriedAgainWhileTheDeadlineLasts) {
    auto screen = open();
    ASSERT_TRUE(screen);
    // Slot 16: no stagger. The round started 30 s ago; its entry deadline is 30 s away.
    const double nrt = std::floor(now() - 30);
    auto poll = [&] {
        json a = answer(1, 0, 128, chart::bracketWithMe(16));
        a["nrt"] = nrt;
        return a;
    };
    backend->answer(poll());
    pump(0.5, poll);
    ASSERT_EQ(screen->model()->state, TournamentState::PRE_ROUND_DEADLINE);
    ASSERT_EQ(screen->lastRoundDeadline(), 1);
    if (!service->auths.empty()) service->admit();
    ASSERT_EQ(joins(), 1u);
    service->fail(0);
    EXPECT_TRUE(screen->joinFailed());
    frames(1);
    EXPECT_TRUE(screen->pleaseWait()->visible()) << "the failure is shown";
    EXPECT_EQ(screen->pleaseWait()->text(), App::_I_().languages->STRINGS().failedToConnectToServer);
    // Tried again after the pause, in the same round.
    pump(TournamentChartScreen::JOIN_RETRY_SECONDS + 0.1, poll);
    ASSERT_EQ(joins(), 2u) << "the join is tried again";
    EXPECT_FALSE(screen->joinFailed());
    EXPECT_EQ(screen->lastEnteredMatch(), 1016);
    // Failing once the deadline has passed gives up.
    pump(30, poll);
    ASSERT_EQ(screen->model()->state, TournamentState::ROUND_IN_PROGRESS);
    service->fail(1);
    EXPECT_FALSE(screen->joinFailed());
    pump(5, poll);
    EXPECT_EQ(joins(), 2u) << "no join after the entry deadline";
}

} // namespace
