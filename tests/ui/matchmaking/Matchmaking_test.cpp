/*
 * Checks the pieces beneath the matchmaking screen: the scrolling strip with its avatar reveal,
 * the finder, and what happens to rooms when the application is destroyed. The strip is stepped
 * frame by frame and its speed and distance are read directly. The finder is fed messages through
 * fake rooms and answers through its start, lock and failure callbacks. The stored rejoin record
 * is checked along the way: it appears with the match room and goes on a retry or when the finder
 * is disposed before the greeting.
 */
#include "MatchmakingFixture.h"

#include <cmath>

#include "engine/playerio/AutoMatchRejoiner.h"
#include "lang/LanguageManager.h"
#include "ui/matchmaking/MatchFinder.h"
#include "ui/matchmaking/ScrollingImgContainer.h"

using platform::RoomMessage;

namespace {
void frame() { platform::FrameClock::main().advanceTime(1.0 / 60); }
} // namespace

TEST_F(MatchmakingTest, TheRevealSlowsForOneHundredSixtySixFramesThenSlidesTheAvatarIn) {
    auto s = ScrollingImgContainer::create(nullptr, nullptr);
    // Searching: full speed, the window wrapping inside the strip.
    for (int i = 0; i < 120; ++i) {
        frame();
        ASSERT_GE(s->windowTop(), 0);
        ASSERT_LT(s->windowTop(), ScrollingImgContainer::WRAP);
    }
    EXPECT_DOUBLE_EQ(s->speed(), 1.1);
    EXPECT_FALSE(s->revealed());
    EXPECT_FALSE(s->avatar()->visible());

    int revealedAt = 0, frames = 0;
    // Zero means not yet revealed. The counter is raised before each step, so the callback sees
    // frame numbers from 1, and the cap of 400 keeps a reveal that never comes from looping
    // forever.
    s->startReveal([&] { revealedAt = frames; });
    while (frames < 400 && !revealedAt) {
        ++frames;
        frame();
    }
    EXPECT_EQ(revealedAt, 166);
    // The reveal comes just as the speed has dropped below 0.275, a quarter of the full 1.1.
    EXPECT_LT(s->speed(), 0.275);
    EXPECT_GE(s->speed(), 0.27);
    EXPECT_TRUE(s->avatar()->visible());

    // The blurred strip fades as the avatar slides down into its place.
    double last = s->distance();
    for (int i = 0; i < 30; ++i) {
        frame();
        ASSERT_LT(s->distance(), last);
        // One value drives both effects: at a distance of 0.25 the strip has alpha 0.25 and the
        // avatar three quarters of its height.
        EXPECT_FLOAT_EQ(s->strip()->alpha(), static_cast<float>(s->distance()));
        EXPECT_NEAR(s->avatar()->height(), ScrollingImgContainer::AVATAR_HEIGHT * (1 - s->distance()), 0.01);
        last = s->distance();
    }
    for (int i = 0; i < 100; ++i) frame();
    // Exact zeros are expected: the movement must really end, not just creep closer.
    EXPECT_EQ(s->speed(), 0);
    EXPECT_EQ(s->distance(), 0);
    EXPECT_EQ(s->strip()->alpha(), 0);
    EXPECT_FLOAT_EQ(s->avatar()->height(), ScrollingImgContainer::AVATAR_HEIGHT);
    s->dispose();
}

TEST_F(MatchmakingTest, TheFinderLocksUnlocksAndTurnsTheGreetingIntoTheResult) {
    auto f = MatchFinder::create();
    std::vector<bool> locks;
    std::vector<std::pair<MultiplayerParams, MatchFinder::TotalTimes>> starts;
    int failures = 0;
    // The parameters are copied into the list, so they can be examined after the callback has
    // returned.
    f->doIt([&](const MultiplayerParams& p, const MatchFinder::TotalTimes& t) { starts.emplace_back(p, t); },
            [&](bool l) { locks.push_back(l); }, [&](const platform::ServiceError&) { ++failures; });
    auto lobby = accept();
    lobby->deliver(opponentFound("Quick_a"));
    auto room = accept();
    ASSERT_TRUE(App::_I_().rejoin->getSaved());
    // "retry" sends the joiner back to the lobby and leaves no record.
    room->deliver(RoomMessage("retry"));
    EXPECT_EQ(locks, (std::vector<bool>{true, false}));
    EXPECT_FALSE(App::_I_().rejoin->getSaved());
    accept()->deliver(opponentFound("Quick_b"));
    auto room2 = accept();
    room2->deliver(RoomMessage("matchLocked"));
    // The entries come from Quick_a, the retry, Quick_b and matchLocked. The last repeats a lock
    // already in force, so a listener must accept the same value twice.
    EXPECT_EQ(locks, (std::vector<bool>{true, false, true, true}));
    EXPECT_TRUE(starts.empty());

    room2->deliver(welcome({{"table", 2}, {"timeRejoin2", 4000}, {"timeTurnsTotal1", 90}}, false));
    ASSERT_EQ(starts.size(), 1u);
    const auto& [p, times] = starts[0];
    EXPECT_FALSE(p.localUserIsFirst);
    EXPECT_EQ(p.tableId, 2);
    // The local player is second here, so timeRejoin2 supplies the timeout.
    EXPECT_EQ(p.opponentTimeout, 4000);
    EXPECT_EQ(p.remote, f->joiner());
    ASSERT_TRUE(p.opponentUserData);
    EXPECT_EQ(p.opponentUserData->username, "bob");
    EXPECT_EQ(p.opponentUserData->cups, 320u);
    // The times go by player number, not by local and opponent: timeTurnsTotal1 gives 90 at index
    // 0, and the absent timeTurnsTotal2 gives NaN, meaning no total-time clock.
    EXPECT_EQ(times[0], 90);
    EXPECT_TRUE(std::isnan(times[1]));
    // The local player's user object went to the player's own record.
    EXPECT_EQ(App::_I_().user->userData()->cups, 155u);
    EXPECT_EQ(failures, 0);
}

TEST_F(MatchmakingTest, AFinderDisposedBeforeTheGreetingLeavesAndDropsIt) {
    auto f = MatchFinder::create();
    int starts = 0;
    // The lock callback is empty although opponentFound reports a lock, so the finder has to cope
    // with missing callbacks.
    f->doIt([&](const MultiplayerParams&, const MatchFinder::TotalTimes&) { ++starts; }, nullptr, nullptr);
    accept()->deliver(opponentFound("Quick_a"));
    auto room = accept();
    auto joiner = f->joiner();
    f->dispose();
    EXPECT_TRUE(f->aborted());
    EXPECT_TRUE(joiner->disposed());
    EXPECT_EQ(room->disconnects, 1);
    // Backing out before the greeting leaves no rejoin record.
    EXPECT_FALSE(App::_I_().rejoin->getSaved());
    room->deliver(welcome({{"table", 0}}, true));
    EXPECT_EQ(starts, 0);
}

TEST_F(MatchmakingTest, DestroyingTheApplicationLeavesEveryRoomWhileItsServiceExists) {
    auto f = MatchFinder::create();
    f->doIt(nullptr, nullptr, nullptr);
    auto lobby = accept();
    ASSERT_TRUE(lobby->isConnected);
    auto joiner = f->joiner();
    // The finder and joiner are still held here, so the joiner can only have been disposed by the
    // application's own tear-down, not by a last reference going away.
    App::destroyInstance();
    EXPECT_TRUE(joiner->disposed());
    EXPECT_FALSE(lobby->isConnected);
    EXPECT_EQ(lobby->disconnects, 1);
    EXPECT_EQ(RoomConnector::bucket().size(), 0u);
}
