/*
 * Drives a whole match through its outer connections, with recording doubles in place of the
 * messenger, the break gate and the honor services. The online tests build the match through
 * static factory hooks, play the opponent by hand, and open the gate or cut the connection to see
 * how the match reacts. The remaining tests use offline matches for the quality question, ball
 * spotting and bad input. Outcomes are read from the doubles' lists and counters, the match phase
 * and the logged errors. Hooks must be set before the harness is built and cleared after it is
 * gone.
 */
#include "MatchHarness.h"

#include "FPSTracker.h"
#include "billiard/IBreakShotGate.h"
#include "billiard/multi/IRemoteMessenger.h"
#include "billiard/multi/OnlineMatchHooks.h"
#include "data/model/HonorDataModel.h"
#include "data/remote/IHonorRequests.h"
#include "data/user/IHonorHolder.h"
#include "global/Config.h"
#include "ui/notifications/IHonorCards.h"

namespace {

// Outgoing calls are kept in order as short texts, so a test can check the latest with
// sent.back(). Leaving the room adds no text and only drops the connection.
struct MessengerDouble : IRemoteMessenger {
    std::vector<std::string> sent;
    bool connected = true;
    void sendWorldUpdate() override { sent.push_back("worldUpdate"); }
    void sendOutOfTime() override { sent.push_back("outOfTime"); }
    void sendChat(int id) override { sent.push_back("chat " + std::to_string(id)); }
    void sendSurrender() override { sent.push_back("surrender"); }
    void send_SetSpin(double, double) override { sent.push_back("spin"); }
    void stopReportingControls() override { sent.push_back("stopReporting"); }
    bool isConnected() const override { return connected; }
    bool timeSinceLastPingMoreThan(double) const override { return false; }
    void leaveCurrentRoom() override { connected = false; }
    void dispose() override { sent.push_back("dispose"); }
};

// The test decides when the opponent's shot may go by setting contemporary. Time does nothing
// here, so a held shot cannot be released by waiting.
struct GateDouble : IBreakShotGate {
    bool enabled = false, contemporary = false;
    void enable() override { enabled = true; }
    void disable() override { enabled = false; }
    bool isEnabled() const override { return enabled; }
    bool isStateContemporary(int, const platform::Vec2&) const override { return contemporary; }
    void advanceTime(double) override {}
    void dispose() override {}
};

// One object serves as all three honor services, so a single test can follow an unlock from
// request to card. The request succeeds at once, inside the call, so added is already filled when
// unlock() returns; the failure callback is never run.
struct HonorsDouble : IHonorRequests, IHonorCards, IHonorHolder {
    std::vector<int> requested, added, cards;
    std::vector<unsigned> held;
    void unlockAchievement(int id, std::function<void()> ok, std::function<void()>) override {
        requested.push_back(id);
        ok();
    }
    void showNotification(std::shared_ptr<const HonorDataModel> h) override { cards.push_back(h->textureID); }
    std::vector<unsigned> heldHonorIds() const override { return held; }
    void addHonor(int id) override { added.push_back(id); }
};

// An online match whose room-driven parts are doubles: the room's rulings are
// played by the device rules, the opponent (player index 0, so it breaks) is
// a controller the test moves.
class OnlineSeam : public ::testing::Test {
protected:
    std::shared_ptr<MessengerDouble> msgr = std::make_shared<MessengerDouble>();
    std::shared_ptr<GateDouble> gate = std::make_shared<GateDouble>();
    std::shared_ptr<HonorsDouble> honors = std::make_shared<HonorsDouble>();
    std::shared_ptr<PlayerController> opponent = std::make_shared<PlayerController>();
    std::unique_ptr<MatchHarness> m;
    std::shared_ptr<int> room = std::make_shared<int>(0);

    // The hooks come first because the harness constructor builds the game, which calls them. Both
    // capture this fixture.
    void SetUp() override {
        OnlineMatchHooks::makeParts = [this](PoolGame& g, const std::shared_ptr<MatchJoiner>&) {
            return OnlineMatchHooks::Parts{msgr, std::make_shared<PoolRulesLocal>(std::array<double, 2>{0, 0}, *g.frameClock),
                                           gate, nullptr};
        };
        OnlineMatchHooks::makeRemoteController = [this](PoolGame&) {
            opponent->isLocal = false;
            return opponent;
        };
        m = std::make_unique<MatchHarness>(false, 0, [this](PoolGameInitParams& p, PoolGameServices& s) {
            // Shares ownership of the room integer while pointing at it as a joiner. It only has
            // to be non-null to make the match online; no joiner exists at that address, so
            // nothing may call through it.
            p.remoteOrNull = std::shared_ptr<MatchJoiner>(room, reinterpret_cast<MatchJoiner*>(room.get()));
            p.player1->controlType = PoolGameInitParams::CONTROL_TYPE_NETWORK;
            s.api = honors;
            s.honorCards = honors;
            s.honors = honors;
        });
    }
    // The match goes first, then the static hooks, which would otherwise keep a pointer to this
    // fixture and reach later tests in the same process.
    void TearDown() override {
        m.reset();
        OnlineMatchHooks::makeParts = nullptr;
        OnlineMatchHooks::makeRemoteController = nullptr;
    }
    // The opponent's replayed aiming: angle, power and the shot.
    struct Opp : PlayerController {
        using PlayerController::setPower;
    };
    // Power runs from 0 to 1 and is cut to a whole number out of 999: 0.8 gives 799.2, so 799. It
    // must be set before playShot().
    void opponentShoots(double power) {
        static_cast<Opp&>(*opponent).setPower(static_cast<int>(power * 999));
        opponent->playShot();
    }
};

TEST_F(OnlineSeam, OpponentBreakWaitsForTheGateAndTurnEndDropsIt) {
    ASSERT_TRUE(m->game->isOnlineMatch());
    ASSERT_FALSE(m->game->isLocalTurn());
    ASSERT_TRUE(gate->enabled) << "the gate is on for a break turn";
    opponentShoots(0.8);
    EXPECT_TRUE(m->phase().isAiming());
    EXPECT_TRUE(m->game->hasHeldShot());
    m->frames(3);
    EXPECT_TRUE(m->phase().isAiming()) << "still waiting";
    m->game->onTurnEnd();
    EXPECT_FALSE(m->game->hasHeldShot());
    // The gate opens only after the turn has ended, so a shot that had survived onTurnEnd() would
    // be played in the next frames and fail the check.
    gate->contemporary = true;
    m->frames(3);
    EXPECT_TRUE(m->phase().isIdle()) << "a dropped shot is never played";
}

TEST_F(OnlineSeam, HeldShotGoesOnceTheNoteCatchesUp) {
    opponentShoots(0.8);
    ASSERT_TRUE(m->game->hasHeldShot());
    // The replay keeps re-applying the recorded power while the shot waits.
    static_cast<Opp&>(*opponent).setPower(800);
    gate->contemporary = true;
    m->frames(2);
    EXPECT_TRUE(m->phase().isOngoingShot());
    EXPECT_FALSE(m->game->hasHeldShot());
}

TEST_F(OnlineSeam, DisposeCancelsAHeldShot) {
    opponentShoots(0.8);
    ASSERT_TRUE(m->game->hasHeldShot());
    // Counted before dispose(), so the smaller count afterwards shows that the game took itself
    // off the clock.
    const std::size_t members = m->clock.size();
    m->game->dispose();
    EXPECT_FALSE(m->game->hasHeldShot());
    EXPECT_LT(m->clock.size(), members);
    EXPECT_EQ(msgr->sent.back(), "dispose");
    gate->contemporary = true;
    m->frames(2);
    EXPECT_FALSE(m->phase().isOngoingShot());
}

TEST_F(OnlineSeam, OpponentTimerRunOutShowsThemAway) {
    std::vector<OpponentStatus> seen;
    m->game->addEventListener("opponentStatus",
                              [&](platform::Event& e) { seen.push_back(e.dataAs<OpponentStatus>()); });
    m->frames(36 * 60);
    ASSERT_FALSE(seen.empty());
    EXPECT_FALSE(seen[0].online);
    EXPECT_EQ(seen[0].timeout, 60000);
}

// Three frames pass without a connection, yet the screen opens once. Surrendering afterwards still
// sends its message and does not navigate back.
TEST_F(OnlineSeam, LostRoomOpensTheDisconnectScreenOnce) {
    msgr->connected = false;
    m->frames(3);
    EXPECT_EQ(m->screens->disconnects, 1);
    m->game->surrender();
    EXPECT_EQ(msgr->sent.back(), "surrender");
    EXPECT_EQ(m->screens->backs, 0);
}

TEST_F(OnlineSeam, HonorMissingFromConfigurationIsRequestedWithoutACard) {
    ASSERT_TRUE(m->game->achievementTracker);
    // Guards the index 2 used below, the detector whose unlock asks for honor 23.
    ASSERT_EQ(m->game->achievementTracker->detectors().size(), 3u);
    // The configuration holds no honors at all.
    m->game->achievementTracker->detectors()[2]->unlock();
    EXPECT_EQ(honors->requested, std::vector<int>{23});
    EXPECT_EQ(honors->added, std::vector<int>{23}) << "the answer adds it to the player's honors";
    EXPECT_TRUE(honors->cards.empty());
}

TEST(Seams, QualityQuestionClosedWithoutAnswerCountsAsNo) {
    // Clock and tracker are declared before the harness so that they outlive it: the services hold
    // only a plain pointer to the tracker.
    platform::FrameClock fpsClock;
    FPSTracker fps(fpsClock);
    MatchHarness q(false, 0, [&](PoolGameInitParams&, PoolGameServices& s) { s.fps = &fps; });
    for (int i = 0; i < 4; ++i) fps.addFrame(0.1);
    q.frames(1);
    q.tapAim(3, 0);
    q.shoot(0.9);
    q.frames(1);
    ASSERT_EQ(q.popups->confirms, 1);
    EXPECT_TRUE(q.game->isFrozen());
    const auto cue = q.ball(0).position();
    q.frames(10);
    EXPECT_EQ(q.ball(0).position(), cue) << "frozen: nothing moves";
    // Closes the question with neither yes nor no. The match resumes, quality stays 0 and the skip
    // preference is stored.
    q.popups->dismissed();
    EXPECT_FALSE(q.game->isFrozen());
    EXPECT_TRUE(q.prefs->skipQualityPopup());
    EXPECT_EQ(q.prefs->graphicsQuality(), 0);
    q.frames(10);
    EXPECT_NE(q.ball(0).position(), cue);
    // Plays out the rest of the shot, giving a second question the chance to appear.
    q.settle();
    EXPECT_EQ(q.popups->confirms, 1) << "asked once";
}

TEST(Seams, SpottingAfterTheBreakSearchesTheWholeTable) {
    MatchHarness m;
    // A clean break with just two balls, the target one unit ahead on the line of aim, moves the
    // match on to a normal turn.
    m.arrange({{0, {-2.5, 0}}, {2, {-1.5, 0}}});
    m.tapAndShoot(3, 0, 0.9);
    ASSERT_TRUE(m.game->rules->turnType().isNormal());
    ASSERT_LT(m.game->dragger().bounds().right, -2.5) << "the kitchen is still the dragger's last area";
    std::map<int, std::pair<double, double>> far{{0, {-3, 1}}};
    // The balls stand half a unit apart along y = 2, from x = -3.5 for ball 1 to 3.5 for ball 15,
    // with a gap at x = 0 for the missing eight.
    for (int i = 1; i < 16; ++i)
        if (i != 8) far[i] = {-4 + 0.5 * i, 2.0};
    m.arrange(far);  // every ball but the eight in play, none near its spot
    std::vector<int> spot{8};
    m.game->onTurnStart(&spot);
    EXPECT_FALSE(m.ball(8).isInPocket);
    // Even with its spot free, the eight is placed 0.01 beyond it in x.
    EXPECT_NEAR(m.ball(8).x(), PoolConfig::spottingPositionEightBallX + 0.01, 1e-9);
    EXPECT_NEAR(m.ball(8).y(), 0, 1e-9);
    EXPECT_EQ(m.events.back(), "onTurnStarted");
    EXPECT_NE(std::find(m.events.begin(), m.events.end(), "onBallSpotted"), m.events.end());
}

TEST(Seams, OutsideIndicesAreRejected) {
    MatchHarness m;
    ErrorLog log;
    m.game->onPocketSelected(6);
    m.game->onPocketSelected(-1);
    EXPECT_TRUE(m.phase().isAiming());
    EXPECT_FALSE(m.game->updateFromSnapshot({{"bxy", {1, 2}}, {"bip", {0}}}));
    nlohmann::json bxy = nlohmann::json::array(), bip = nlohmann::json::array();
    // The lengths are right this time, 32 being two coordinates for 16 balls, so the snapshot gets
    // past the shape check and is refused for the text at index 3.
    for (int i = 0; i < 32; ++i) bxy.push_back(i == 3 ? nlohmann::json("x") : nlohmann::json(0));
    for (int i = 0; i < 16; ++i) bip.push_back(0);
    EXPECT_FALSE(m.game->updateFromSnapshot({{"bxy", bxy}, {"bip", bip}}));
    // Ball 0 is a valid index, so just 42 and -7 are logged as out of range.
    std::vector<int> spot{0, 42, -7};
    m.game->onTurnStart(&spot);
    // Counts matching log lines rather than looking for one, so a rejection logged twice, or not
    // at all, fails.
    auto has = [&](const std::string& text) {
        return std::count_if(log.lines.begin(), log.lines.end(),
                             [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    EXPECT_EQ(has("pocket index out of range"), 2);
    EXPECT_EQ(has("malformed world snapshot"), 1);
    EXPECT_EQ(has("bad position"), 1);
    EXPECT_EQ(has("ball to spot out of range"), 2);
}

} // namespace

namespace {

// The slow samples are in place before the match exists, which shows that they alone do not raise
// the question until a shot is running. Answering yes stores quality 1, where a dismissal leaves
// 0.
TEST(Seams, QualityQuestionYesReducesQualityAndIsNotAskedAgain) {
    platform::FrameClock fpsClock;
    FPSTracker fps(fpsClock);
    for (int i = 0; i < 4; ++i) fps.addFrame(0.1);
    MatchHarness q(false, 0, [&](PoolGameInitParams&, PoolGameServices& s) { s.fps = &fps; });
    q.frames(1);
    EXPECT_EQ(q.popups->confirms, 0) << "asked only while a shot runs";
    q.tapAim(3, 0);
    q.shoot(0.9);
    q.frames(1);
    ASSERT_EQ(q.popups->confirms, 1);
    q.popups->yes();
    EXPECT_FALSE(q.game->isFrozen());
    EXPECT_EQ(q.prefs->graphicsQuality(), 1);
    EXPECT_TRUE(q.prefs->skipQualityPopup());
    // Lets the match run one frame after the answer before the ball context is checked.
    q.frames(1);
    EXPECT_TRUE(q.game->world->ballsContext().useLowQuality) << "reduced quality on the break";
}

} // namespace
