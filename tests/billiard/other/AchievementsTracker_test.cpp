/*
 * Drives the honor detectors purely through gameplay callbacks: the fixture's game owns a callback
 * set and rules whose open table and legal balls each test sets by hand, and a tracker built on
 * that game listens to them. Tests invoke turn, contact and pocket events in the order of a shot
 * and compare the ids gathered in unlocked. Honor 21 is for eight balls in a row ending on the
 * eight, 22 for a ball pocketed after a cushion, 23 for two own balls in one turn. The last test
 * covers the callback list itself, including hooks that remove themselves while it is being
 * invoked.
 */
#include <gtest/gtest.h>

#include "billiard/GameplayCallbacks.h"
#include "billiard/other/AchievementsTracker.h"
#include "billiard/other/IAchievementGame.h"
#include "billiard/rules/IRules.h"

namespace {

// Rules that say what the test wants: open table or a group for the shooter.
class FakeRules : public IRules {
public:
    // Both fields are read at the moment of the call, so a test can change them between two events
    // without building a new tracker.
    bool open = false;
    std::vector<int> legal;
    int turnTime() const override { return 30; }
    const TurnType& turnType() const override { return TurnType::NORMAL; }
    unsigned turnNumber() const override { return 1; }
    bool turnRequiresPocketSelection() const override { return false; }
    int currentPlayerIndex() const override { return 0; }
    bool isTableOpen() const override { return open; }
    std::shared_ptr<Faul> lastFaul() const override { return nullptr; }
    void initialize(const PoolRulesCallbacks&) override {}
    void onReadyToStart() override {}
    void onPocketSelected(int) override {}
    void onShotEnd(const PoolShotReport&) override {}
    bool isBallLegalTarget(int b) const override { return std::find(legal.begin(), legal.end(), b) != legal.end(); }
    std::vector<int> getGroupBallsLeft(int) const override { return {}; }
    void dispose() override {}
};

class Game : public IAchievementGame {
public:
    GameplayCallbacks cb;
    FakeRules rules;
    bool local = true;
    GameplayCallbacks& gameplayCallbacks() override { return cb; }
    bool isLocalTurn() const override { return local; }
    const IRules& gameRules() const override { return rules; }
};

class Honors : public ::testing::Test {
protected:
    // Declared before the tracker and therefore destroyed after it, so the game the tracker was
    // given outlives it.
    Game game;
    std::vector<unsigned> unlocked;
    std::unique_ptr<AchievementsTracker> tracker;
    // held lists the honors the player already has, which get no detector. Passing two of the
    // three ids leaves one honor under test, so the others cannot add to unlocked.
    void make(std::vector<unsigned> held = {}) {
        tracker = std::make_unique<AchievementsTracker>(game, held);
        tracker->setCallback_OnUnlocked([this](unsigned id) { unlocked.push_back(id); });
    }
    // By default the shooter owns balls 1 to 7 on a closed table; 8 and the other group are not
    // legal until a test says so.
    void SetUp() override { game.rules.legal = {1, 2, 3, 4, 5, 6, 7}; }
};

TEST_F(Honors, OnlyMissingHonorsGetDetectors) {
    make({21, 23});
    ASSERT_EQ(tracker->detectors().size(), 1u);
    EXPECT_EQ(tracker->detectors()[0]->id(), 22u);
}

TEST_F(Honors, ClearAllBallsNeedsEightInARowEndingOnTheEight) {
    make({22, 23});
    game.rules.open = true;
    game.rules.legal = {1, 2, 3, 4, 5, 6, 7, 8};
    for (int b = 1; b <= 6; ++b) game.cb.onBallPocketed.invoke(b, 0);
    game.cb.onBallPocketed.invoke(8, 0);
    EXPECT_TRUE(unlocked.empty()) << "only seven legal balls";

    // The old tracker has to go first: make() assigns the new one over it, and the assignment
    // would destroy the old tracker only after the new one was built, with both on the same
    // callbacks for a while.
    tracker.reset();
    make({22, 23});
    for (int b = 1; b <= 7; ++b) game.cb.onBallPocketed.invoke(b, 0);
    game.local = false;
    game.cb.onTurnStarted.invoke();  // an opponent's turn resets the count
    game.local = true;
    game.cb.onBallPocketed.invoke(8, 0);
    EXPECT_TRUE(unlocked.empty());
    // The eight just pocketed was the first ball after the reset, so it gave nothing. Seven more
    // balls and another eight complete the row and unlock 21 once.
    for (int b = 1; b <= 7; ++b) game.cb.onBallPocketed.invoke(b, 0);
    game.cb.onBallPocketed.invoke(8, 0);
    EXPECT_EQ(unlocked, std::vector<unsigned>{21});
}

TEST_F(Honors, PocketAfterRailingNeedsCushionBeforeTheBall) {
    make({21, 23});
    game.cb.onTurnStarted.invoke();
    game.cb.onCueBallHitBall.invoke(3);
    game.cb.onCueBallHitRailing.invoke();
    game.cb.onBallPocketed.invoke(3, 1);
    EXPECT_TRUE(unlocked.empty()) << "cushion only after the ball";
    game.cb.onTurnStarted.invoke();
    // Ball 3 is touched on both sides of the cushion. The touch after it is enough, even though
    // the same ball was also hit before.
    game.cb.onCueBallHitBall.invoke(3);
    game.cb.onCueBallHitRailing.invoke();
    game.cb.onCueBallHitBall.invoke(3);
    game.cb.onBallPocketed.invoke(3, 1);
    EXPECT_EQ(unlocked, std::vector<unsigned>{22});
}

TEST_F(Honors, PocketAfterRailingRespectsTheCalledPocket) {
    make({21, 23});
    game.rules.legal = {8};
    game.cb.onTurnStarted.invoke();
    game.cb.onPocketSelected.invoke(2);
    game.cb.onCueBallHitRailing.invoke();
    game.cb.onCueBallHitBall.invoke(8);
    // Pocket 2 was called, so the eight in pocket 4 gives nothing. It does not use up the detector
    // either: the same ball in pocket 2 still unlocks the honor.
    game.cb.onBallPocketed.invoke(8, 4);
    EXPECT_TRUE(unlocked.empty());
    game.cb.onBallPocketed.invoke(8, 2);
    EXPECT_EQ(unlocked, std::vector<unsigned>{22});
}

TEST_F(Honors, MultiplePocketNeedsTwoOwnBallsWithGroups) {
    make({21, 22});
    game.cb.onTurnStarted.invoke();
    game.cb.onBallPocketed.invoke(3, 0);
    // Ball 12 is not in the legal list, so 3 and 12 together count as one own ball.
    game.cb.onBallPocketed.invoke(12, 0);
    EXPECT_TRUE(unlocked.empty()) << "one of each group";
    game.cb.onTurnStarted.invoke();
    game.rules.open = true;
    game.cb.onBallPocketed.invoke(3, 0);
    game.cb.onBallPocketed.invoke(4, 0);
    EXPECT_TRUE(unlocked.empty()) << "open table";
    game.rules.open = false;
    game.cb.onTurnStarted.invoke();
    game.cb.onBallPocketed.invoke(3, 0);
    game.cb.onBallPocketed.invoke(4, 0);
    game.cb.onBallPocketed.invoke(5, 0);
    EXPECT_EQ(unlocked, std::vector<unsigned>{23}) << "reported once";
}

TEST_F(Honors, AllThreeInOneShotEachOnce) {
    make();
    game.rules.legal = {1, 2, 3, 4, 5, 6, 7, 8};
    game.cb.onTurnStarted.invoke();
    for (int b = 1; b <= 6; ++b) game.cb.onBallPocketed.invoke(b, 0);
    game.cb.onCueBallHitRailing.invoke();
    game.cb.onCueBallHitBall.invoke(7);
    game.cb.onCueBallHitBall.invoke(8);
    game.cb.onBallPocketed.invoke(7, 0);  // 22 and 23 here, 23 already from the second ball
    game.cb.onBallPocketed.invoke(8, 0);
    game.cb.onBallPocketed.invoke(8, 0);
    // The ids arrive in the order they are earned: 23 with the second ball, 22 with ball 7, 21
    // with the eight. Sorting lets the check ignore that order.
    std::sort(unlocked.begin(), unlocked.end());
    EXPECT_EQ(unlocked, (std::vector<unsigned>{21, 22, 23}));
    EXPECT_TRUE(game.cb.onBallPocketed.empty()) << "every detector unhooked itself";
}

TEST(CallbackList, DuplicatesRemovalAndSelfRemovalDuringInvoke) {
    CallbackList<int> list;
    int a = 0, b = 0;
    int key = 0;
    auto h1 = list.add([&](int v) { a += v; }, &key);
    // The second add with the same key returns the first handle and drops its function; had it
    // been kept, invoking with 1 would make a 101.
    EXPECT_EQ(list.add([&](int v) { a += 100 * v; }, &key), h1) << "same identity added once";
    // Declared ahead of the add so the function can capture the variable and find the real handle
    // in it when it runs.
    CallbackList<int>::Handle h2 = 0;
    h2 = list.add([&](int v) {
        b += v;
        list.remove(h2);
        list.remove(h1);
    });
    list.invoke(1);
    EXPECT_EQ(a, 1) << "a hook removed during the invocation still runs in it";
    EXPECT_EQ(b, 1);
    list.invoke(1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    list.remove(h1);  // logs, changes nothing
    EXPECT_TRUE(list.empty());
}

} // namespace
