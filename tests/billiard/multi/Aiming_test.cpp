// The shooter's aiming as it is recorded into batches, its replay on the
// other phone, and the gate that holds the opponent's break.
#include <gtest/gtest.h>

#include "OnlineClient.h"
#include "billiard/ctrl/ProtocolKeys.h"
#include "billiard/ctrl/RemotePlayerController.h"
#include "billiard/multi/WorldSnapshot.h"
#include "billiard/prerecorder/Prerecorder.h"
#include "platform/display/Quad.h"

namespace {

// Tests aim at half steps, such as 100.5 * STEP, so that floating-point error cannot tip the
// recorded whole step to a neighbour: 100.5 is recorded as 100.
constexpr double STEP = PlayerController::ANGLE_STEP;

// Both phones at the break, nobody acting: the room and the clocks move, the
// scripted players do not.
void toBreakUnplayed(OnlineDuel& d) {
    // The cap of 100 frames turns a match that never reaches the break into a failure below
    // instead of an endless loop. Messages are pumped after both clients have had their frame, so
    // neither phone sees the other's output within the same frame.
    for (int f = 0; f < 100 && !(d.client(0).game().phase().isAiming() && d.client(1).game().phase().isAiming()); ++f) {
        d.room.clock.advanceTime(OnlineClient::FRAME);
        for (auto& c : d.clients) c->frame();
        d.room.pump();
    }
    ASSERT_TRUE(d.client(0).game().phase().isAiming());
    ASSERT_TRUE(d.client(1).game().phase().isAiming());
}

// Collects the aiming batches a seat has sent, parsed, beginning at index from. Taking the size of
// sent beforehand and passing it here leaves out the traffic of the match start.
std::vector<nlohmann::json> movies(const RoomEnd& end, std::size_t from = 0) {
    std::vector<nlohmann::json> out;
    for (std::size_t i = from; i < end.sent.size(); ++i)
        if (end.sent[i].type == RemoteMessage::PRE_SHOT_MOVIE) out.push_back(*platform::parseJson(*end.sent[i].getString(0)));
    return out;
}

PlayerController& shooterCtrl(OnlineDuel& d) { return d.client(0).game().player1().ctrl(); }
// Player 1 is the shooter on both phones, but on client 1 that player is driven by the room. The
// cast to a reference throws if the controller is of another type, so a wrong set-up fails at
// once.
RemotePlayerController& replay(OnlineDuel& d) {
    return dynamic_cast<RemotePlayerController&>(d.client(1).game().player1().ctrl());
}

TEST(Recording, RunLengthBatchesOfAtMostSixtyFrames) {
    OnlineDuel d(3);
    toBreakUnplayed(d);
    auto& end = *d.room.seats[0];
    OnlineClient& a = d.client(0);
    const std::size_t start = end.sent.size();
    shooterCtrl(d).forceSetAngleRadians(100.5 * STEP);
    // Ten frames here and fifty below fill one batch of sixty exactly; one frame fewer and nothing
    // would have been sent yet.
    for (int i = 0; i < 10; ++i) a.frame();
    shooterCtrl(d).forceSetAngleRadians(105.5 * STEP);
    for (int i = 0; i < 50; ++i) a.frame();
    auto sent = movies(end, start);
    ASSERT_EQ(sent.size(), 1u) << "one batch after sixty frames";
    // A value stands for one frame and a negative number for that many further frames unchanged.
    // So 100, -9 covers ten frames and 105, -49 covers fifty, sixty in all.
    EXPECT_EQ(sent[0]["a"], nlohmann::json({100, -9, 105, -49}));
    EXPECT_EQ(sent[0]["p"], nlohmann::json({0, -59})) << "the first frame writes the power too";
    EXPECT_EQ(sent[0]["spin"], nlohmann::json({0.0, 0.0}));
    EXPECT_FALSE(sent[0].contains("shot"));

    // The angle moves for a whole batch, the power stays: no "p".
    for (int i = 0; i < 60; ++i) {
        // Steps 200 to 259 are all different, so no run can be shortened and the list holds sixty
        // single values.
        shooterCtrl(d).forceSetAngleRadians((200.5 + i) * STEP);
        a.frame();
    }
    sent = movies(end, start);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_FALSE(sent[1].contains("p"));
    EXPECT_EQ(sent[1]["a"].size(), 60u);

    // Sixty frames without a change send nothing.
    for (int i = 0; i < 60; ++i) a.frame();
    EXPECT_EQ(movies(end, start).size(), 2u);

    // The shot's batch ends with the exact final angle and power, even unchanged.
    a.harness->shoot(0.5);
    sent = movies(end, start);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[2]["shot"], 1);
    // 259 is the angle that the second batch already ended with. It is repeated because the
    // receiver must shoot from exact values and not from whatever its replay has reached.
    EXPECT_EQ(sent[2]["a"].back(), 259);
    EXPECT_EQ(sent[2]["p"].back(), 499);
    EXPECT_EQ(end.sent.back().getBoolean(1), true) << "the second argument marks the shot";
}

TEST(Recording, ADragSendsThePendingBatchFirstAndAWorldUpdateAfter) {
    OnlineDuel d(3);
    toBreakUnplayed(d);
    auto& end = *d.room.seats[0];
    OnlineClient& a = d.client(0);
    shooterCtrl(d).forceSetAngleRadians(300.5 * STEP);
    // Five frames are far fewer than a full batch, so this aiming is still waiting unsent when the
    // drag begins.
    for (int i = 0; i < 5; ++i) a.frame();
    const std::size_t start = end.sent.size();
    const auto from = a.game().ball(0).position();
    a.harness->dragCueBall(from.x - 0.3, from.y + 0.4);
    // At least three messages are due: the waiting batch, the drag's own batch and the world
    // update. Their order matters, as the other phone would otherwise replay the older aiming
    // after the drag.
    ASSERT_GE(end.sent.size(), start + 3);
    auto sent = movies(end, start);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(sent[0].contains("a")) << "the aiming before the drag went first";
    EXPECT_FALSE(sent[0].contains("db"));
    EXPECT_EQ(sent[1]["db"], 1);
    EXPECT_EQ(sent[1]["de"], 1);
    // Two points of x and y: where the ball was picked up and where it was put down.
    ASSERT_EQ(sent[1]["dm"].size(), 4u);
    // Coordinates travel with 10 added, which makes those on the table positive and leaves
    // negative numbers free for repeat counts. An x of -2.5 is sent as 7.5.
    EXPECT_EQ(sent[1]["dm"][0].get<double>(), from.x + 10) << "the start goes as it was";
    EXPECT_EQ(end.sent.back().type, RemoteMessage::WORLD_UPDATE);
}

TEST(Replay, FallingBehindPlaysTwoFramesAtOnceAndTheSpinAtOnce) {
    OnlineDuel d(3);
    toBreakUnplayed(d);
    RemotePlayerController& r = replay(d);
    RemotePlayerController::Batch b;
    // All values differ and none is negative, so forty entries are forty frames and the number
    // left shows the playing speed directly.
    for (int i = 0; i < 40; ++i) b.angle.push_back(1000 + i);
    b.spin = std::make_pair(0.5, -0.3);
    r.onPreShotMovieReceived(b);
    EXPECT_EQ(r.SPIN(), platform::Vec2(0.5, -0.3)) << "the spin is set before any frame";
    std::vector<std::size_t> left;
    for (int i = 0; i < 20 && !r.movie().angleFrames.empty(); ++i) {
        d.client(1).frame();
        left.push_back(r.movie().angleFrames.size());
    }
    // 40 -> 38 ... while more than 15 wait after a frame, a second one; then one a frame.
    ASSERT_GE(left.size(), 14u);
    // The first frame takes two entries, 40 to 38. Twelve such frames use 24 and leave 16; the
    // next takes one, and as 15 is not more than 15 it takes no second.
    EXPECT_EQ(left[0], 38u);
    EXPECT_EQ(left[11], 16u);
    EXPECT_EQ(left[12], 15u);
    EXPECT_EQ(left[13], 14u);
    while (!r.movie().angleFrames.empty()) d.client(1).frame();
    // The last entry, 1000 + 39: catching up shortens the replay but does not skip its end.
    EXPECT_EQ(r.selectedAngle(), 1039);
}

TEST(Replay, ABatchOverItsBoundIsRefusedInEveryChannel) {
    const auto list = [](std::size_t n, const char* entry) {
        std::string out = "[";
        for (std::size_t i = 0; i < n; ++i) out += (i ? "," : "") + std::string(entry);
        return out + "]";
    };
    const std::size_t max = RemotePlayerController::MAX_BATCH_ENTRIES;
    for (const char* key : {"a", "p", "dm"}) {
        // Drag coordinates have to come in pairs, so a list of them with an odd length would be
        // refused for that and not for its size. Repeat counts need no partner and test the length
        // alone.
        const char* entry = std::string(key) == "dm" ? "-1" : "7";
        // The raw string yields an opening brace and a quote, so the finished text reads like
        // {"a":[7,7,7]}.
        EXPECT_TRUE(RemotePlayerController::readBatch(R"({")" + std::string(key) + "\":" + list(max, entry) + "}"))
            << key << " at its bound";
        EXPECT_FALSE(RemotePlayerController::readBatch(R"({")" + std::string(key) + "\":" + list(max + 1, entry) + "}"))
            << key << " over its bound";
    }
}

TEST(Replay, AFloodOfBatchesKeepsWhatWaitsBoundedAndTheShotStillComes) {
    OnlineDuel d(3);
    toBreakUnplayed(d);
    RemotePlayerController& r = replay(d);
    RemotePlayerController::Batch b;
    // The flood's angles run from 1000 to 1899, which keeps them apart from the 4321 of the shot
    // that follows. Power gets the same length, so both channels are under equal load.
    for (std::size_t i = 0; i < RemotePlayerController::MAX_BATCH_ENTRIES; ++i) b.angle.push_back(static_cast<double>(1000 + i % 900));
    b.power.assign(b.angle.size(), 300);
    std::size_t most = 0;
    // No frame runs in between, so nothing is played and the queues would grow with every batch if
    // they had no limit. The peak is noted after each one, since the last size alone could hide a
    // higher one.
    for (int i = 0; i < 2000; ++i) {
        r.onPreShotMovieReceived(b);
        most = std::max(most, r.movie().longest());
    }
    EXPECT_LE(most, RemotePlayerController::MAX_WAITING_ENTRIES);
    auto shot = RemotePlayerController::readBatch(R"({"a":[4321],"p":[650],"shot":1,"spin":[0,0]})");
    ASSERT_TRUE(shot);
    r.onPreShotMovieReceived(*shot);
    // The shot is due after the waiting aiming has been replayed; the limit of 4000 frames keeps a
    // lost shot from hanging the test.
    for (int i = 0; i < 4000 && d.client(1).game().phase().isAiming(); ++i) d.client(1).frame();
    ASSERT_TRUE(d.client(1).game().phase().isOngoingShot()) << "the shot is played after what waited";
    EXPECT_EQ(r.selectedAngle(), 4321);
}

TEST(Replay, TheOpponentsDragStaysInTheTurnsAreaAndTheShotWaitsForIt) {
    OnlineDuel d(3);
    toBreakUnplayed(d);
    RemotePlayerController& r = replay(d);
    const auto& bounds = d.client(1).game().dragger().bounds();
    // With the 10 taken off, the drag starts at (-1, 0), rests there for three more frames and
    // ends at (30, 50), far off the table. The angle and the power are single entries and are used
    // up sooner than the drag.
    auto b = RemotePlayerController::readBatch(
        R"({"db":1,"de":1,"dm":[9.0,10.0,-3,40.0,60.0],"a":[5],"p":[700],"shot":1,"spin":[0,0]})");
    ASSERT_TRUE(b);
    r.onPreShotMovieReceived(*b);
    d.client(1).frame();
    EXPECT_TRUE(d.client(1).game().phase().isAiming()) << "the shot waits for the drag";
    for (int i = 0; i < 10 && d.client(1).game().phase().isAiming(); ++i) d.client(1).frame();
    EXPECT_TRUE(d.client(1).game().phase().isOngoingShot());
    // The shot starts from the clamped place moved onto the 1/128 grid.
    const auto cue = d.client(1).game().ball(0).position();
    // Rounding to a 1/128 grid moves a coordinate by half a step at most, which is 1/256.
    const double g = 1.0 / 256;
    // Minimum and maximum are taken because the area's edges may be stored in either order.
    EXPECT_GE(cue.x, std::min(bounds.left, bounds.right) - g);
    EXPECT_LE(cue.x, std::max(bounds.left, bounds.right) + g);
    EXPECT_GE(cue.y, std::min(bounds.top, bounds.bottom) - g);
    EXPECT_LE(cue.y, std::max(bounds.top, bounds.bottom) + g);
    EXPECT_NEAR(cue.x, std::max(bounds.left, bounds.right), g) << "the far corner the drag aimed past";
}

// The room's next turn record and the shooter's first messages of that turn
// reach the watching phone together, before the turn has started there.
void deliverTurnWithItsFirstMessages(OnlineDuel& d, const std::vector<MatchRoomMessage>& first, int turnNumber = 2,
                                     const std::vector<int>& spot = {}) {
    const nlohmann::json rec = {{"n", turnNumber}, {"p", 0}, {"type", 1}, {"time", 30}, {"open", true}, {"reqp", false},
                                {"spot", spot}, {"faul", 3}, {"legal", {0, 1, 2}}};
    auto& end = *d.room.seats[1];
    end.outbox.push_back(MatchRoomMessage(RemoteMessage::TURN_START).add(rec.dump()).add("{}").add("{}").add(std::int32_t{30}));
    for (const auto& m : first) end.outbox.push_back(m);
    end.deliver();
}

TEST(Replay, TheShootersFirstMessagesThatOvertakeTheTurnStartArePlayedInThatTurn) {
    OnlineDuel d(3);
    toBreakUnplayed(d);
    PoolGame& w = d.client(1).game();
    const auto from = w.ball(0).position();
    // A ball-in-hand turn: the shooter drags the cue ball and turns the cue at once.
    const double x = from.x + 0.5, y = from.y - 0.25;
    // The drag runs from the present place to (x, y), with 10 added to every coordinate as the
    // protocol asks.
    const nlohmann::json drag = {{"db", 1}, {"de", 1}, {"dm", {from.x + 10, from.y + 10, x + 10, y + 10}}, {"a", {1234}}, {"p", {0}}};
    deliverTurnWithItsFirstMessages(d, {MatchRoomMessage(RemoteMessage::PRE_SHOT_MOVIE).add(drag.dump()).add(false)});
    EXPECT_EQ(w.rules->turnNumber(), 2u);
    for (int i = 0; i < 10; ++i) d.client(1).frame();
    EXPECT_TRUE(w.phase().isAiming());
    EXPECT_EQ(w.currentPlayer().ctrl().selectedAngle(), 1234) << "the aiming was replayed";
    EXPECT_NEAR(w.ball(0).x(), x, 1.0 / 256) << "the drag was replayed in the turn's own drag area";
    EXPECT_NEAR(w.ball(0).y(), y, 1.0 / 256);

    // The shooter's snapshot after the drag, come before the next turn started
    // here, lands after that turn's spotting, not under it.
    WorldSnapshot placed = WorldSnapshot::make(w);
    placed.bxy[0] = WorldSnapshot::convertCoordinate(x - 1);
    placed.bxy[1] = WorldSnapshot::convertCoordinate(y + 0.5);
    // Turn 3 spots ball 0 when it starts. A snapshot applied on arrival would be overwritten by
    // that, so it has to be held until the turn has begun.
    deliverTurnWithItsFirstMessages(d, {MatchRoomMessage(RemoteMessage::WORLD_UPDATE).add(placed.toString())}, 3, {0});
    for (int i = 0; i < 3; ++i) d.client(1).frame();
    EXPECT_EQ(w.rules->turnNumber(), 3u);
    EXPECT_EQ(WorldSnapshot::make(w).toString(), placed.toString());
}

TEST(Replay, MessagesHeldForATurnThatIsOvertakenAreDropped) {
    OnlineDuel d(3);
    toBreakUnplayed(d);
    PoolGame& w = d.client(1).game();
    // Kept because the angle must stay exactly as it was; differing from 4321 would not rule out a
    // partial replay.
    const int before = w.currentPlayer().ctrl().selectedAngle();
    deliverTurnWithItsFirstMessages(
        d, {MatchRoomMessage(RemoteMessage::PRE_SHOT_MOVIE).add(R"({"a":[4321],"p":[0]})").add(false)});
    // The room ends that turn before it started here.
    deliverTurnWithItsFirstMessages(d, {}, 3);
    for (int i = 0; i < 10; ++i) d.client(1).frame();
    EXPECT_EQ(w.rules->turnNumber(), 3u);
    EXPECT_NE(w.currentPlayer().ctrl().selectedAngle(), 4321) << "the batch of the overtaken turn was not replayed";
    EXPECT_EQ(w.currentPlayer().ctrl().selectedAngle(), before);
}

TEST(BreakGate, TheOwnBreakGoesAtOnceTheOpponentsWaitsForItsNote) {
    OnlineDuel d(3);
    toBreakUnplayed(d);
    // The shooter's own break is never held.
    d.client(0).act();
    EXPECT_TRUE(d.client(0).game().phase().isOngoingShot());
    d.room.pump();
    PoolGame& watcher = d.client(1).game();
    int held = 0, frames = 0;
    // Bounded, so a shot that never goes ends in a failed expectation. The boolean is added as 0
    // or 1, which counts the frames on which the shot was held.
    while (watcher.phase().isAiming() && frames < 200) {
        d.client(1).frame();
        ++frames;
        held += watcher.hasHeldShot();
    }
    EXPECT_TRUE(watcher.phase().isOngoingShot());
    EXPECT_EQ(held, 1) << "the aim changed with the shot, so the break goes one frame later";
}

TEST(BreakGate, AFingerAnywhereOnTheScreenHoldsTheOpponentsBreak) {
    // On the table, or on a HUD control above it (outside the table's touch layer).
    for (const bool onHud : {false, true}) {
        SCOPED_TRACE(onHud ? "on a HUD control" : "on the table");
        OnlineDuel d(3);
        toBreakUnplayed(d);
        OnlineClient& w = d.client(1);
        auto control = platform::Quad::create(80, 80, 0xffffff);
        // The quad is 80 wide and high and is placed 40 before the touch point on both axes, so
        // the finger at table point (3, 2) lands in its centre.
        control->setPosition(static_cast<float>(MatchHarness::CX + 3 * MatchHarness::SCALE - 40),
                             static_cast<float>(MatchHarness::CY + 2 * MatchHarness::SCALE - 40));
        if (onHud) w.harness->stage->addChild(control);
        // The finger goes down before the shooter acts; otherwise the break could start before
        // there is anything to hold it.
        w.harness->touch(platform::TouchPhase::Began, 3, 2);
        d.client(0).act();
        d.room.pump();
        // Without a finger the break follows within a few frames, so 120 leave no doubt that the
        // touch is what holds it.
        for (int i = 0; i < 120; ++i) w.frame();
        EXPECT_TRUE(w.game().phase().isAiming()) << "held while the finger is down";
        EXPECT_TRUE(w.game().hasHeldShot());
        w.harness->touch(platform::TouchPhase::Ended, 3, 2);
        w.frame();
        EXPECT_TRUE(w.game().phase().isOngoingShot());
    }
}

} // namespace
