#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "MainScene.h"
#include "platform/anim/FrameClock.h"
#include "ui/UiFixture.h"
#include "ui/TournamentTimers.h"

namespace {

constexpr double FRAME = 0.05;  // a phone at 20 frames a second

struct Announcement {
    std::string what;
    double at;  // seconds after start
};

// Runs the countdown frame by frame and records every call of the three
// league-start lists with the time it came at.
struct Recorder {
    platform::FrameClock clock;
    std::shared_ptr<TournamentTimers> timers = std::make_shared<TournamentTimers>(clock);
    std::vector<Announcement> seen;
    double elapsed = 0;
    int ticks = 0;

    Recorder() {
        timers->addLegendsStartCallback([this] { seen.push_back({"legends", elapsed}); });
        timers->addChampsStartCallback([this] { seen.push_back({"champions", elapsed}); });
        timers->addProfessionalsStartCallback([this] { seen.push_back({"professionals", elapsed}); });
        timers->addHandlerCallback([this] { ++ticks; });
    }
    void run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += FRAME) {
            elapsed += FRAME;
            clock.advanceTime(FRAME);
        }
    }
};

struct AnnouncementCase {
    const char* name;
    double tt;
    int offset;
    std::vector<Announcement> expected;
};

class TimersAnnouncements : public ::testing::TestWithParam<AnnouncementCase> {};

// The league starts over the seconds left L and the offset D: league 1 on the
// tick at which L first falls below 2D, league 2 below D, league 3 at L = 0,
// one announcement a tick with league 2 tested first; without an offset, or
// from a start at or below 0, the leagues never announced on a tick are
// announced at L = 0, in their order, so no countdown stands at zero.
TEST_P(TimersAnnouncements, LeagueStartsComeAtTheirTimes) {
    const auto& c = GetParam();
    Recorder r;
    r.timers->offsetBetweenLeagues = c.offset;
    r.timers->start(c.tt);
    r.run(std::max(c.tt + 2.0 * c.offset, 0.0) + 5);
    ASSERT_EQ(r.seen.size(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
        EXPECT_EQ(r.seen[i].what, c.expected[i].what) << i;
        // Within one frame of the expected time.
        EXPECT_NEAR(r.seen[i].at, c.expected[i].at, FRAME + 1e-6) << r.seen[i].what;
    }
    EXPECT_FALSE(r.timers->isRunning());
    EXPECT_TRUE(r.timers->isLegendsStart());
    EXPECT_TRUE(r.timers->isChampionsStart());
}

INSTANTIATE_TEST_SUITE_P(
    OverSecondsLeftAndOffset, TimersAnnouncements,
    ::testing::Values(
        AnnouncementCase{"Apart", 100, 60, {{"legends", 100}, {"champions", 160}, {"professionals", 220}}},
        // L = 55 at start: both due at the first tick, league 2 first.
        AnnouncementCase{"BothDueAtOnce", -65, 60, {{"champions", 1.05}, {"legends", 2.05}, {"professionals", 55}}},
        AnnouncementCase{"League2Due", 30, 20, {{"legends", 30}, {"champions", 50}, {"professionals", 70}}},
        AnnouncementCase{"NoOffset", 10, 0, {{"legends", 10}, {"champions", 10}, {"professionals", 10}}},
        AnnouncementCase{"StartedLongAgo", -200, 60, {{"legends", FRAME}, {"champions", FRAME}, {"professionals", FRAME}}},
        AnnouncementCase{"JustBeforeLeague3", -119.5, 60, {{"legends", 0.5}, {"champions", 0.5}, {"professionals", 0.5}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TournamentTimers, TimesToEachLeague) {
    platform::FrameClock clock;
    TournamentTimers timers(clock);
    timers.offsetBetweenLeagues = 60;
    // Before the first start the countdown stands at 0.
    EXPECT_EQ(timers.getTimeToTournament(), -120);
    EXPECT_EQ(timers.getTimeToLeague(1), -120);
    EXPECT_EQ(timers.getTimeToLeague(2), -60);
    EXPECT_EQ(timers.getTimeToLeague(3), 0);
    timers.start(100);
    EXPECT_DOUBLE_EQ(timers.getTimeToLeague(1), 100);
    EXPECT_DOUBLE_EQ(timers.getTimeToLeague(2), 160);
    EXPECT_DOUBLE_EQ(timers.getTimeToLeague(3), 220);
    EXPECT_DOUBLE_EQ(timers.getTimeToTournament(), 100);
    for (int id : {0, 4, -1}) EXPECT_EQ(timers.getTimeToLeague(id), 0) << id;
    clock.advanceTime(10.5);
    EXPECT_DOUBLE_EQ(timers.getTimeToTournament(), 89.5);
}

TEST(TournamentTimers, NothingRunsBeforeTheFirstStart) {
    Recorder r;
    r.run(5);
    EXPECT_TRUE(r.seen.empty());
    EXPECT_EQ(r.ticks, 0);
    EXPECT_FALSE(r.timers->isRunning());
}

TEST(TournamentTimers, TicksOncePerWholeSecondAndNotOnTheFirstFrame) {
    Recorder r;
    r.timers->offsetBetweenLeagues = 100;
    r.timers->start(100);
    r.run(FRAME);
    EXPECT_EQ(r.ticks, 0);
    r.run(9.5 - FRAME);
    EXPECT_EQ(r.ticks, 9);
    // A frame that crosses several whole seconds ticks once.
    r.clock.advanceTime(3.5);
    EXPECT_EQ(r.ticks, 10);
}

TEST(TournamentTimers, StartReplacesTheCountdownAndKeepsTheLists) {
    Recorder r;
    r.timers->offsetBetweenLeagues = 10;
    r.timers->start(5);
    r.run(6);
    ASSERT_EQ(r.seen.size(), 1u);
    EXPECT_TRUE(r.timers->isLegendsStart());
    // A new start clears the flags; the handlers added before still run,
    // and the old countdown never calls again.
    r.timers->start(3);
    EXPECT_FALSE(r.timers->isLegendsStart());
    EXPECT_FALSE(r.timers->isChampionsStart());
    r.seen.clear();
    r.elapsed = 0;
    r.run(30);
    ASSERT_EQ(r.seen.size(), 3u);
    EXPECT_EQ(r.seen[0].what, "legends");
    EXPECT_EQ(r.seen[2].what, "professionals");
    EXPECT_EQ(r.clock.size(), 1u);
}

TEST(TournamentTimers, HandlerListsAddByHandleAndRemoveTheirOwn) {
    platform::FrameClock clock;
    TournamentTimers timers(clock);
    std::vector<std::string> calls;
    const auto fn = [&] { calls.push_back("a"); };
    // The same function may stand twice; each removal takes its own entry.
    const auto h1 = timers.addHandlerCallback(fn);
    const auto h2 = timers.addHandlerCallback(fn);
    const auto hb = timers.addHandlerCallback([&] { calls.push_back("b"); });
    EXPECT_NE(h1, h2);
    timers.removeHandlerCallback(h1);
    timers.removeHandlerCallback(h1);   // no longer there: nothing
    timers.removeHandlerCallback(999);  // never there: nothing
    timers.removeLegendsStartCallback(hb);  // another list's handle: nothing
    timers.offsetBetweenLeagues = 100;
    timers.start(100);
    clock.advanceTime(0.5);
    clock.advanceTime(1.0);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    timers.removeHandlerCallback(h2);
    timers.removeHandlerCallback(hb);
    clock.advanceTime(1.0);
    EXPECT_EQ(calls.size(), 2u);
}

TEST(TournamentTimers, AHandlerRemovedDuringARunIsNotCalled) {
    platform::FrameClock clock;
    TournamentTimers timers(clock);
    int second = 0;
    int added = 0;
    TournamentTimers::Handle h2 = 0;
    timers.addHandlerCallback([&] {
        timers.removeHandlerCallback(h2);
        timers.addHandlerCallback([&] { ++added; });
    });
    h2 = timers.addHandlerCallback([&] { ++second; });
    timers.offsetBetweenLeagues = 100;
    timers.start(100);
    clock.advanceTime(0.5);
    clock.advanceTime(1.0);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(added, 0);  // added during the run: first runs on the next tick
    clock.advanceTime(1.0);
    EXPECT_EQ(added, 1);
}

TEST(TournamentTimers, LeagueStartListsById) {
    platform::FrameClock clock;
    TournamentTimers timers(clock);
    std::vector<int> started;
    for (int id : {1, 2, 3}) timers.addLeagueStartCallback(id, [&started, id] { started.push_back(id); });
    EXPECT_EQ(timers.addLeagueStartCallback(4, [&] { started.push_back(4); }), 0u);
    const auto gone = timers.addLeagueStartCallback(2, [&] { started.push_back(22); });
    timers.removeLeagueStartCallback(2, gone);
    timers.offsetBetweenLeagues = 2;
    timers.start(2);
    for (int i = 0; i < 200; ++i) clock.advanceTime(FRAME);
    EXPECT_EQ(started, (std::vector<int>{1, 2, 3}));
}

TEST(TournamentTimers, ANumberThatIsNotFiniteStartsNothing) {
    Recorder r;
    r.timers->start(std::numeric_limits<double>::quiet_NaN());
    r.timers->start(std::numeric_limits<double>::infinity());
    r.run(3);
    EXPECT_FALSE(r.timers->isRunning());
    EXPECT_TRUE(r.seen.empty());
}

} // namespace

namespace {

// The start-up's application-init keys reach the application's one timers:
// `ttlo` as the offset (never negative), then `tt` as the start.
class TournamentTimersAtStartUp : public UiTest {};

TEST_F(TournamentTimersAtStartUp, TheRootSceneSetsTheApplicationsTimers) {
    auto& timers = App::_I_().tourTimer;
    ASSERT_TRUE(timers);
    MainScene scene(MainScene::Options{});
    scene.setTournamentOffset(60);
    scene.startTournamentTimer(100);
    EXPECT_DOUBLE_EQ(timers->getTimeToLeague(3), 220);
    EXPECT_TRUE(timers->isRunning());
    scene.setTournamentOffset(-30);
    EXPECT_EQ(timers->offsetBetweenLeagues, 0);
    scene.setTournamentOffset(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(timers->offsetBetweenLeagues, 0);
    scene.startTournamentTimer(std::numeric_limits<double>::infinity());
    EXPECT_DOUBLE_EQ(timers->getTimeToLeague(3), 220);
    // A start beyond what a countdown can hold is held to it.
    scene.startTournamentTimer(1e300);
    EXPECT_DOUBLE_EQ(timers->getTimeToLeague(3), 1e9);
}

} // namespace
