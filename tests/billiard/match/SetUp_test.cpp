/*
 * Checks how a match is put together before its first shot: the parameter record, the player's
 * cue, the decoded shot recording, a table snapshot and the catch-up of an interrupted online
 * match. The early tests call the record types directly, while the later ones build a whole match
 * through MatchHarness and change its parameters in a callback. The Catchup fixture sets a global
 * hook, then builds a match from a scripted world, turn, shot and time, and clears the hook on
 * tear-down. Its tests read the outcome from the table, the phase, the turn timer, the sent
 * messages and the error log.
 */
#include "MatchHarness.h"

#include <stdexcept>

#include "billiard/ShotParams.h"
#include "billiard/multi/IRemoteMessenger.h"
#include "billiard/multi/OnlineMatchHooks.h"
#include "billiard/player/Player.h"
#include "data/model/CueDataModel.h"
#include "global/Config.h"

namespace {

// A stand-in for the joined room: any non-null connection makes an online record.
std::shared_ptr<MatchJoiner> fakeRoom() {
    // The aliasing constructor shares ownership of the int but hands out its address as a
    // MatchJoiner pointer. The result is non-null and has a valid lifetime, but there is no
    // MatchJoiner behind it, so code under test may compare or copy it and must not call through
    // it.
    auto owner = std::make_shared<int>(0);
    return std::shared_ptr<MatchJoiner>(owner, reinterpret_cast<MatchJoiner*>(owner.get()));
}

TEST(PoolGameInitParams, TotalTurnTimesKeepOnlyPositiveFiniteValues) {
    PoolGameInitParams p;
    // Zero is not a positive time, so the first player is left with NaN, which stands for no total
    // limit set, while 300 passes unchanged.
    std::vector<double> t{0, 300};
    p.setTotalTurnTimes(&t);
    EXPECT_TRUE(std::isnan(p.player1->totalTurnTimeLeft));
    EXPECT_EQ(p.player2->totalTurnTimeLeft, 300);
    // Infinity is positive but not finite. The second player still holds 300 from the call above,
    // so this also shows that a short array resets the missing entry to NaN and does not keep the
    // old value.
    std::vector<double> one{INFINITY};
    p.setTotalTurnTimes(&one);
    EXPECT_TRUE(std::isnan(p.player1->totalTurnTimeLeft));
    EXPECT_TRUE(std::isnan(p.player2->totalTurnTimeLeft)) << "a missing value";
    // A distinct value is put in first, so that an untouched field can be told from one reset to
    // NaN.
    p.player2->totalTurnTimeLeft = 5;
    p.setTotalTurnTimes(nullptr);
    EXPECT_EQ(p.player2->totalTurnTimeLeft, 5) << "no array changes nothing";
}

TEST(PoolGameInitParams, MultiplayerRecordOrdersPlayersAndAppliesTheRoomData) {
    auto own = std::make_shared<PublicUserDataModel>();
    auto room = fakeRoom();
    // The first JSON is the own user's, the second the opponent's. With the flag false the own
    // user becomes player 2 with local control, and the opponent takes player 1 with network
    // control. The model passed last is filled for the own side and must be the same object there,
    // hence the pointer comparisons.
    auto p = PoolGameInitParams::makeDefaultForMultiplayer(room, {{"u", "me"}}, {{"u", "them"}}, 2, false, own);
    EXPECT_EQ(p->tableType, "table_purple");
    EXPECT_EQ(p->player1->controlType, PoolGameInitParams::CONTROL_TYPE_NETWORK);
    EXPECT_EQ(p->player2->controlType, PoolGameInitParams::CONTROL_TYPE_LOCAL);
    EXPECT_EQ(p->player2->userData, own);
    EXPECT_NE(p->player1->userData, own);
    EXPECT_TRUE(p->isOnlineMatch());
    auto bad = PoolGameInitParams::makeDefaultForMultiplayer(room, {}, {}, 9, true, own);
    EXPECT_EQ(bad->tableType, "table_green") << "a table id from outside 0..3 is rejected";
    // Purging lets go of the players, the config and the room, so the record turns from online to
    // local. The table type is a plain value and survives.
    p->purge();
    EXPECT_FALSE(p->player1);
    EXPECT_FALSE(p->gameConfig);
    EXPECT_TRUE(p->isLocalMatch());
    EXPECT_EQ(p->tableType, "table_purple");
}

TEST(Player, UnknownCueIdPlaysTheDefaultCueOrAZeroCue) {
    Player p;
    auto u = std::make_shared<PublicUserDataModel>();
    // No cue has id -1 and there is no config to look up a default in, so the player gets a cue of
    // zero force and the texture name still resolves to cue-0.
    u->cueCrr = -1;
    p.setUserData(u, nullptr);
    EXPECT_EQ(p.cue().force, 0u);
    EXPECT_EQ(p.cueTextureAssetName(), "cue-0");
    Config empty;
    u->cueCrr = 77;
    p.setUserData(u, &empty);
    EXPECT_EQ(p.cueTextureAssetName(), "cue-0");
    // The second call must keep the existing Timeout, because a pointer taken after the first one
    // would otherwise dangle.
    p.initTotalTime();
    Timeout* t = p.totalTimeout();
    p.initTotalTime();
    EXPECT_EQ(p.totalTimeout(), t);
}

TEST(ShotParams, LastUsableEntriesOfTheRecording) {
    struct Case {
        const char* json;
        int angle, power;
        platform::Vec2 spin;
    };
    for (const Case& c : {Case{R"({"a":[120,-5,340,-12],"p":[-1,-1],"spin":[0.5,-0.25]})", 340, -1, {0.5, -0.25}},
                          Case{R"({"a":[2500.7],"p":[999]})", 2500, 999, {0, 0}},
                          Case{R"({"a":[],"p":[0],"spin":[1,-1]})", -1, 0, {1, -1}},
                          Case{R"({"p":[-3,12,-1e300]})", -1, 12, {0, 0}}, Case{"{}", -1, -1, {0, 0}}}) {
        const auto s = ShotParams::fromJson(c.json);
        ASSERT_TRUE(s) << c.json;
        EXPECT_EQ(s->angle, c.angle) << c.json;
        EXPECT_EQ(s->power, c.power) << c.json;
        EXPECT_EQ(s->spin, c.spin) << c.json;
    }
    // One unusable piece refuses the whole recording: broken JSON, an angle past its range, a
    // power that is text, a spin component above 1, or a top level that is not an object.
    for (const char* bad : {"not json", R"({"a":[12000]})", R"({"p":"x"})", R"({"spin":[0.2,1.2]})", "[1,2]"})
        EXPECT_FALSE(ShotParams::fromJson(bad)) << bad;
}

TEST(Snapshot, PocketsSpotsAndMovesBalls) {
    MatchHarness m;
    std::vector<std::string> seen;
    m.game->addEventListener("onBallPocketed", [&](platform::Event&) { seen.push_back("pocketed"); });
    m.game->addEventListener("onBallSpotted", [&](platform::Event& e) {
        seen.push_back("spotted " + std::to_string(e.dataAs<int>()));
    });
    // Balls left out of the list count as pocketed. Of the sixteen balls 0 and 5 are listed, which
    // leaves the 14 pocketing events expected below.
    m.arrange({{0, {-1, 0.5}}, {5, {1, 1}}});
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "pocketed"), 14) << "at once, no drop animation";
    EXPECT_TRUE(m.ball(3).isInPocket);
    EXPECT_EQ(m.ball(0).position(), platform::Vec2(-1, 0.5));
    // The log is cleared so that the second arrangement is judged alone. Balls 0 and 5 stay on the
    // table and raise no event, and ball 3 is reported because it comes back from a pocket.
    seen.clear();
    m.arrange({{0, {-1, 0.5}}, {5, {1, 1}}, {3, {2, -1}}});
    EXPECT_EQ(seen, std::vector<std::string>{"spotted 3"});
    EXPECT_EQ(m.ball(3).position(), platform::Vec2(2, -1));
}

// Notes the two calls whose order the tests compare and swallows the rest. It reports a live
// connection with no overdue ping, so the match sees a healthy room.
struct MessengerStub : IRemoteMessenger {
    std::vector<std::string> sent;
    void sendWorldUpdate() override { sent.push_back("worldUpdate"); }
    void sendOutOfTime() override {}
    void sendChat(int) override {}
    void sendSurrender() override {}
    void send_SetSpin(double, double) override {}
    void stopReportingControls() override { sent.push_back("stopReporting"); }
    bool isConnected() const override { return true; }
    bool timeSinceLastPingMoreThan(double) const override { return false; }
    void leaveCurrentRoom() override {}
    void dispose() override {}
};

// Starts an online match from scripted catch-up data. Tests set the switches first and then call
// start, since the catch-up has already been applied when the harness is built.
class Catchup : public ::testing::Test {
protected:
    std::shared_ptr<MessengerStub> msgr = std::make_shared<MessengerStub>();
    // Turn records in the order the match handed them over; the size shows whether one was applied
    // twice.
    std::vector<nlohmann::json> turns;
    std::unique_ptr<MatchHarness> m;
    // Read at the moment of the hand-over, so it has to be set before start to affect the first
    // record.
    bool turnHandOverThrows = false;
    std::shared_ptr<IGameSoundsController> sounds;  // replaces the harness's double when set
    void start(const std::string& shot, double timeLeft, const char* worldText = nullptr) {
        // The hook is static and captures this fixture, so it must be in place before the harness
        // is constructed and must not outlive the test.
        OnlineMatchHooks::makeParts = [this](PoolGame& g, const std::shared_ptr<MatchJoiner>&) {
            return OnlineMatchHooks::Parts{
                msgr, std::make_shared<PoolRulesLocal>(std::array<double, 2>{0, 0}, *g.frameClock), nullptr,
                [this](const nlohmann::json& t) {
                    if (turnHandOverThrows) throw std::runtime_error("turn record without its turn");
                    turns.push_back(t);
                }};
        };
        // Positions are a flat list of x, y pairs in steps of 1/128. The cue ball's -320 is
        // therefore -2.5 on the table, and ball 1 gets -500 + 60 = -440, or -3.4375. Ball 7 is the
        // single one flagged as pocketed, which is how the tests recognise that this world was
        // applied.
        nlohmann::json bxy = nlohmann::json::array(), bip = nlohmann::json::array();
        for (int i = 0; i < 16; ++i) {
            bxy.push_back(i == 0 ? -320 : -500 + 60 * i);
            bxy.push_back(i == 0 ? 0 : 200);
            bip.push_back(i == 7 ? 1 : 0);
        }
        const std::string world = worldText ? worldText : nlohmann::json{{"bxy", bxy}, {"bip", bip}}.dump();
        // The callback fills in the parameters before the match is initialised from them; a room
        // or catch-up data given afterwards would come too late.
        m = std::make_unique<MatchHarness>(false, 0, [&](PoolGameInitParams& p, PoolGameServices& s) {
            if (sounds) s.sounds = sounds;
            p.remoteOrNull = fakeRoom();
            p.unlockHonors = false;
            p.setCatchupData(world, R"({"t":1})", shot, timeLeft);
        });
    }
    void TearDown() override {
        // The match goes first, while the hook that supplied its parts still exists; then the hook
        // is cleared so that later tests do not call into a destroyed fixture.
        m.reset();
        OnlineMatchHooks::makeParts = nullptr;
    }
};

TEST_F(Catchup, WorldTurnTimeAndShotAreAppliedOnce) {
    start(R"({"a":[2500],"p":[600],"spin":[0,0]})", 12.5);
    EXPECT_TRUE(m->ball(7).isInPocket);
    EXPECT_EQ(turns.size(), 1u);
    // The room's remaining time shortens what is left of the turn but not its length, so the total
    // stays at the full 35 seconds.
    EXPECT_NEAR(m->game->turnTimer.timeLeftSeconds(), 12.5, 1e-9);
    EXPECT_EQ(m->game->turnTimer.total(), 35);
    EXPECT_TRUE(m->phase().isOngoingShot()) << "the interrupted shot is played again";
    EXPECT_TRUE(m->game->catchup().ongoingChathupShot);
    // The break spots the cue ball on the local turn (sent to the room), then
    // the replayed shot is kept out of the aiming recording.
    EXPECT_EQ(msgr->sent, (std::vector<std::string>{"worldUpdate", "stopReporting"}));
    m->settle();
    EXPECT_FALSE(m->game->catchup().ongoingChathupShot);
    EXPECT_GT(m->game->turnTimer.timeLeftSeconds(), 30) << "only the first turn is shortened";
}

TEST_F(Catchup, UnusableStringsAreIgnoredAndAPowerlessShotWaitsForTheTurnEnd) {
    ErrorLog log;
    // The recording has an angle but no usable power, and a time of 0 counts as none given, so the
    // turn starts with its full 35 seconds.
    start(R"({"a":[10],"p":[-1]})", 0);
    EXPECT_EQ(turns.size(), 1u);
    EXPECT_EQ(m->game->turnTimer.timeLeftSeconds(), 35);
    EXPECT_TRUE(m->phase().isAiming()) << "power 0 is refused";
    EXPECT_TRUE(m->game->catchup().ongoingChathupShot);
    // The refused shot left its replay flag set. Ending the turn is what clears it and logs the
    // problem, so the flag cannot leak into the next turn.
    m->game->onTurnEnd();
    EXPECT_FALSE(m->game->catchup().ongoingChathupShot);
    const bool problem = std::any_of(log.lines.begin(), log.lines.end(), [](const std::string& l) {
        return l.find("PROBLEM: catchup shot hadn't finished by turn-end time") != std::string::npos;
    });
    EXPECT_TRUE(problem);
}

TEST_F(Catchup, UnreadableWorldIsIgnoredAndPlayGoesOn) {
    ErrorLog log;
    start(R"({"a":[10],"p":[-1]})", 0, "{\"bxy\": [1, 2");
    EXPECT_FALSE(m->ball(7).isInPocket) << "the racked table stays";
    // 2.5 is the place in the rack. Had the fixture's usual world been applied, ball 1 would be at
    // -3.4375.
    EXPECT_EQ(m->ball(1).x(), 2.5);
    EXPECT_TRUE(m->phase().isAiming());
    const bool logged = std::any_of(log.lines.begin(), log.lines.end(), [](const std::string& l) {
        return l.find("unreadable catch-up world") != std::string::npos;
    });
    EXPECT_TRUE(logged);
}

TEST_F(Catchup, UnreadableShotIsIgnoredAndLeavesTheAimAlone) {
    ErrorLog log;
    start("{\"a\": [10", 0);
    EXPECT_FALSE(m->game->catchup().hasShotParams());
    EXPECT_FALSE(m->game->catchup().ongoingChathupShot) << "no shot is replayed";
    EXPECT_EQ(m->game->currentPlayer().ctrl().selectedAngle(), 0) << "the cue does not jump";
    EXPECT_TRUE(m->phase().isAiming());
    const bool logged = std::any_of(log.lines.begin(), log.lines.end(), [](const std::string& l) {
        return l.find("unreadable catch-up shot") != std::string::npos;
    });
    EXPECT_TRUE(logged);
}

// Catch-up shots whose numbers a real recording cannot hold: each is left
// out like unreadable text, so no shot is replayed and the cue ball stays a
// number on the table (a spin far out of range used to turn it into NaN,
// which the world then pocketed as a scratch).
struct BadShot {
    // Becomes part of the generated test's name, so it may hold letters, digits and underscores
    // but no spaces.
    const char* name;
    const char* json;
};
// Found by GoogleTest through argument-dependent lookup, so a failure prints the case and its JSON
// in place of raw bytes.
void PrintTo(const BadShot& b, std::ostream* os) { *os << b.name << " " << b.json; }

class CatchupBadShot : public Catchup, public ::testing::WithParamInterface<BadShot> {};

TEST_P(CatchupBadShot, IsLeftOutAndTheTableStaysSound) {
    ErrorLog log;
    start(GetParam().json, 0);
    EXPECT_FALSE(m->game->catchup().hasShotParams());
    EXPECT_FALSE(m->game->catchup().ongoingChathupShot) << "no shot is replayed";
    EXPECT_TRUE(m->phase().isAiming());
    EXPECT_EQ(m->game->currentPlayer().ctrl().SPIN(), platform::Vec2(0, 0));
    const bool logged = std::any_of(log.lines.begin(), log.lines.end(), [](const std::string& l) {
        return l.find("unreadable catch-up shot") != std::string::npos;
    });
    EXPECT_TRUE(logged);
    // Two seconds at sixty frames give a damaged position time to show itself, since the world
    // would act on it while stepping.
    m->frames(120);
    EXPECT_EQ(m->ball(0).position(), platform::Vec2(-2.5, 0)) << "the cue ball stays where the room put it";
    EXPECT_FALSE(m->ball(0).isInPocket);
}

// Each case spoils one piece and keeps the others valid, so a refusal can be put down to that
// piece. The limits are probed closely where it matters: -1.01 is just past the spin range, and
// power 1000 is one above the accepted 999.
INSTANTIATE_TEST_SUITE_P(
    Pieces, CatchupBadShot,
    ::testing::Values(BadShot{"SideSpinAboveOne", R"({"a":[2500],"p":[600],"spin":[1.5,0]})"},
                      BadShot{"BackSpinBelowMinusOne", R"({"a":[2500],"p":[600],"spin":[0,-1.01]})"},
                      BadShot{"HugeSpin", R"({"a":[2500],"p":[600],"spin":[1e300,0]})"},
                      BadShot{"HugeNegativeSpin", R"({"a":[2500],"p":[600],"spin":[0,-1e308]})"},
                      BadShot{"SpinWithOneValue", R"({"a":[2500],"p":[600],"spin":[0.5]})"},
                      BadShot{"SpinNotAnArray", R"({"a":[2500],"p":[600],"spin":"top"})"},
                      BadShot{"SpinNotNumbers", R"({"a":[2500],"p":[600],"spin":[0,"1"]})"},
                      BadShot{"SpinWithNull", R"({"a":[2500],"p":[600],"spin":[null,0]})"},
                      BadShot{"AngleAboveItsRange", R"({"a":[12000],"p":[600]})"},
                      BadShot{"HugeAngle", R"({"a":[1e308],"p":[600]})"},
                      BadShot{"PowerAboveItsRange", R"({"a":[2500],"p":[1000]})"},
                      BadShot{"AnglesNotAnArray", R"({"a":"2500","p":[600]})"},
                      BadShot{"PowersNotAnArray", R"({"a":[2500],"p":{"x":600}})"},
                      BadShot{"AngleNotANumber", R"({"a":[2500,"x"],"p":[600]})"},
                      BadShot{"NotAnObject", R"([2500,600,0])"}),
    [](const auto& info) { return std::string(info.param.name); });

// A sound layer that fails on the shot, standing in for any failure while the
// interrupted shot is replayed.
struct ThrowingShotSounds : IGameSoundsController {
    void playBallCollision(double) override {}
    void playBallCollisionCushion(double) override {}
    void playBallInPocket(double) override {}
    // Reached while the replayed shot is being played, which places the exception in the middle of
    // the catch-up.
    void playCueBallShot(double) override { throw std::runtime_error("no shot sound"); }
    void playYourTurn() override {}
    void playFaul() override {}
};

TEST_F(Catchup, FailuresOfTheTurnRecordAndTheShotAreCaughtAndPlayGoesOn) {
    ErrorLog log;
    turnHandOverThrows = true;
    sounds = std::make_shared<ThrowingShotSounds>();
    // The catch-up runs inside the construction of the match, so an escaping exception would
    // surface here and leave no match to test.
    ASSERT_NO_THROW(start(R"({"a":[2500],"p":[600]})", 0));
    auto logged = [&](const std::string& text) {
        return std::any_of(log.lines.begin(), log.lines.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(logged("turn record without its turn"));
    EXPECT_TRUE(logged("no shot sound"));
    EXPECT_TRUE(turns.empty());
    // Both pieces are used up even though they failed. If they stayed, a later turn would try them
    // again.
    EXPECT_FALSE(m->game->catchup().hasTurnData());
    EXPECT_FALSE(m->game->catchup().hasShotParams());
    EXPECT_EQ(m->rules().turnNumber(), 1u) << "the rules were still told the match is ready";
    EXPECT_GT(m->settle(), 0) << "the match goes on";
}

} // namespace

namespace {

TEST(OnlineRecord, WithoutTheRoomPartsTheMatchStaysIdle) {
    ErrorLog log;
    // The record names a room, but no hook is set to build the messenger and rules for it. The
    // match must then stay idle at turn 0 and log the reason, and not fall back to a local game.
    // This depends on earlier tests having cleared the hook.
    MatchHarness m(false, 0, [](PoolGameInitParams& p, PoolGameServices&) { p.remoteOrNull = fakeRoom(); });
    m.frames(10);
    EXPECT_TRUE(m.phase().isIdle());
    EXPECT_EQ(m.rules().turnNumber(), 0u);
    EXPECT_FALSE(log.lines.empty());
}

} // namespace
