/*
 * Plays two-player eight-ball matches on the device rules, without a window, and checks turns,
 * fouls, cue ball placement, launch physics and the events a match sends. A test builds a
 * MatchHarness, places balls, taps to aim, sends power and release on the HUD's control channel,
 * and steps the clock by hand until the next turn waits or the match is over. Player 0 breaks, so
 * after cleanBreak player 1 is at the table. Shots are deterministic for a given seed, which is
 * why positions can be compared exactly or within 1e-9.
 */
#include "MatchHarness.h"

#include "lang/Strings.h"

namespace {

// A hard break on one ball: no foul, nothing pocketed, so player 1 takes
// over on an open table.
void cleanBreak(MatchHarness& m) {
    // ASSERT macros return only from the function they stand in and need it to return void, so
    // this helper cannot hand back a result.
    ASSERT_TRUE(m.game->rules->turnType().isBreaking());
    m.place({{0, {-2.5, 0}}, {2, {-1.5, 0}}});
    m.tapAndShoot(3, 0, 0.9);
    // The harness returns -2 when the rules hold no last foul, so this means a legal break.
    ASSERT_EQ(m.foul(), -2);
    ASSERT_EQ(m.rules().currentPlayerIndex(), 1);
    // Had the shot moved a parked ball, later placements would still work, but this break would no
    // longer be the one-ball contact it is meant to be.
    ASSERT_TRUE(m.parkedStill());
}

TEST(MatchFlow, BreakOpenTableGroupsAndLegalWinOnTheCalledPocket) {
    MatchHarness m;
    EXPECT_TRUE(m.phase().isAiming());
    EXPECT_EQ(m.sounds->count("yourTurn"), 1);
    cleanBreak(m);
    EXPECT_TRUE(m.rules().isTableOpen());
    EXPECT_TRUE(m.game->rules->turnType().isNormal());

    // Ball 3 is a solid, so player 1 gets balls 1 to 7 and player 0 gets 9 to 15. The six solids
    // left are then potted one by one, and each pot must keep player 1 at the table.
    m.pocketStraightUp(3);
    EXPECT_FALSE(m.rules().isTableOpen());
    EXPECT_EQ(m.rules().getGroupBallsLeft(1), (std::vector<int>{1, 2, 4, 5, 6, 7}));
    EXPECT_EQ(m.rules().getGroupBallsLeft(0), (std::vector<int>{9, 10, 11, 12, 13, 14, 15}));
    for (int b : {1, 2, 4, 5, 6, 7}) {
        m.pocketStraightUp(b);
        ASSERT_EQ(m.rules().currentPlayerIndex(), 1) << b;
    }
    // With the last solid down the match waits for a pocket call instead of an aim; settle counts
    // this phase as waiting too, so the helper returns here.
    ASSERT_TRUE(m.phase().isPocketSelect());
    ASSERT_EQ(m.popups->alerts.size(), 1u) << "the pocket-call hint, once";
    EXPECT_EQ(m.popups->alerts[0], Strings::english().selectPocket);
    m.game->onPocketSelected(1);
    EXPECT_TRUE(m.phase().isAiming());
    m.pocketStraightUp(8);
    m.frames(5);
    EXPECT_TRUE(m.phase().isGameOver());
    EXPECT_EQ(m.rules().lastFaul(), nullptr);
    EXPECT_EQ(m.rules().winnerIndex(), 1);
    // The end of the match must be the last event recorded: no new turn may start after it.
    EXPECT_EQ(m.events.back(), "matchEnded");
}

TEST(MatchFlow, EightBallDroppedBeforeTheGroupIsClearedLoses) {
    MatchHarness m;
    cleanBreak(m);
    m.pocketStraightUp(3);
    // The three balls stand in one line: the cue ball meets solid 4 first, which is a legal
    // contact, and 4 drives the eight into the pocket. The loss therefore comes from the early
    // eight alone, not from a wrong first contact.
    m.place({{0, {0, 0}}, {4, {0, -1.0}}, {8, {0, -1.6}}});
    m.tapAndShoot(0, -1, 0.6);
    m.frames(5);
    ASSERT_TRUE(m.ball(8).isInPocket);
    EXPECT_TRUE(m.phase().isGameOver());
    ASSERT_TRUE(m.rules().lastFaul());
    EXPECT_EQ(m.rules().lastFaul()->text, PoolRulesLocal::EARLY_EIGHT_TEXT);
    EXPECT_EQ(m.rules().winnerIndex(), 0) << "player 1 dropped the eight early";
}

TEST(MatchFlow, BallInHandInTheKitchenOnTheBreak) {
    MatchHarness m;
    ASSERT_TRUE(m.game->draggingAllowed());
    // The touch layer takes touches only from the next frame on. tapAndShoot waits for that frame
    // itself; dragCueBall and tapAim do not.
    m.frames(1);
    m.dragCueBall(-1, 1);  // beyond the kitchen's right edge
    // The drop is first clamped to the kitchen, giving (-2.5395, 1), and then a free point 0.01
    // away is tried, to the right first. That one lies past the edge, so the ball ends 0.01
    // further down, at y 1.01.
    EXPECT_NEAR(m.ball(0).x(), -2.5395, 1e-9);
    EXPECT_NEAR(m.ball(0).y(), 1.01, 1e-9) << "the first candidate right of the edge is outside";
    // Clamping gives the top left corner (-4.638, -2.248); here the point to the right is inside,
    // so only x gains 0.01.
    m.dragCueBall(-9, -9);
    EXPECT_NEAR(m.ball(0).x(), -4.638 + 0.01, 1e-9);
    EXPECT_NEAR(m.ball(0).y(), -2.248, 1e-9);
}

TEST(MatchFlow, BallInHandAnywhereAfterAFoulAndNoDragOnANormalTurn) {
    MatchHarness m;
    cleanBreak(m);
    const auto before = m.ball(0).position();
    m.frames(1);
    m.dragCueBall(3, 1);  // a normal turn: the touch aims instead
    EXPECT_EQ(m.ball(0).position(), before);

    m.place({{0, {0, 0}}, {9, {3, 1.5}}});
    m.tapAndShoot(0, -1, 0.1);  // touches nothing
    ASSERT_EQ(m.foul(), Faul::NO_BALLS_HIT);
    EXPECT_EQ(m.rules().currentPlayerIndex(), 0);
    EXPECT_TRUE(m.game->rules->turnType().isInHand());
    EXPECT_EQ(m.sounds->count("faul"), 1);
    m.frames(1);
    m.dragCueBall(3, 1);
    EXPECT_NEAR(m.ball(0).x(), 3.01, 1e-9);
    EXPECT_NEAR(m.ball(0).y(), 1, 1e-9);
    // The drop is 0.05 from the centre of ball 9, but centres must stay 0.294 apart, the same
    // distance to which the resting overlap is undone further down.
    m.dragCueBall(3.05, 1.5);  // onto ball 9: the first free point around it
    EXPECT_GE(m.ball(0).position().distanceTo(m.ball(9).position()), 0.294 - 1e-9);
}

TEST(MatchFlow, TurnTimerRunOutPassesTheTurn) {
    MatchHarness m;
    cleanBreak(m);
    ASSERT_EQ(m.game->turnTimer.total(), 35);
    // 34 seconds stay inside the limit of 35; the two seconds added below cross it.
    m.frames(34 * 60);
    EXPECT_TRUE(m.phase().isAiming());
    EXPECT_EQ(m.rules().currentPlayerIndex(), 1);
    m.frames(2 * 60);
    EXPECT_EQ(m.foul(), Faul::TIMER_RUN_OUT);
    EXPECT_EQ(m.rules().currentPlayerIndex(), 0);
    EXPECT_TRUE(m.phase().isAiming());
    EXPECT_TRUE(m.game->rules->turnType().isInHand());
}

TEST(MatchFlow, TutorialEndsAtTheFirstTurnThatIsNotABreak) {
    MatchHarness m(true);
    const double left = m.game->turnTimer.timeLeftSeconds();
    m.frames(120);
    EXPECT_EQ(m.game->turnTimer.timeLeftSeconds(), left) << "no time limit in the tutorial";
    // Ball 1 is far from the line of the weak shot, so nothing is touched. The turn that follows
    // is a break again, and the tutorial has to survive it.
    m.place({{0, {-2.5, 0}}, {1, {2.5, 2.0}}});
    m.tapAndShoot(-2.5, -1, 0.1);  // a break that touches nothing: a new break
    EXPECT_EQ(m.foul(), Faul::ILLEGAL_BREAK_NO_BALLS_HIT);
    EXPECT_EQ(std::count(m.events.begin(), m.events.end(), "tutorialEnded"), 0);
    m.place({{0, {-2.5, 0}}, {2, {-1.5, 0}}});
    m.tapAndShoot(3, 0, 0.9);
    EXPECT_FALSE(m.game->rules->turnType().isBreaking());
    EXPECT_EQ(std::count(m.events.begin(), m.events.end(), "tutorialEnded"), 1);
}

TEST(MatchFlow, LaunchPlacesTheCueBallOnTheGridAndAppliesTheImpulse) {
    MatchHarness m;
    cleanBreak(m);
    m.place({{0, {1.234, -0.5}}, {9, {-3, 2}}});
    m.ball(0).setPosition(1.234, -0.5);
    m.frames(1);
    m.tapAim(5, -0.5);  // along +x
    // The shot is sent without settling, so no frame passes and the checks read the ball exactly
    // as the launch left it.
    m.game->localControl->dispatchEventWith("changePower", 1.0);
    m.game->localControl->dispatchEventWith("playShot");
    EXPECT_TRUE(m.phase().isOngoingShot());
    EXPECT_DOUBLE_EQ(m.ball(0).y(), -0.5);
    // Positions snap to steps of 1/128: 1.234 * 128 = 157.952, which rounds to 158. The y of -0.5
    // is exactly -64 steps and stays as it is.
    EXPECT_DOUBLE_EQ(m.ball(0).x(), 158.0 / 128);
    const double mass = m.ball(0).physics().body->getMass();
    EXPECT_NEAR(m.ball(0).velocity().x, 45 / mass, 1e-9) << "cue force 0, full power";
    // One cue sound from the break and one from this shot.
    EXPECT_EQ(m.sounds->count("cue"), 2);
}

// The default cue (spin 0) gives a spin factor of 0.3; top spin takes 0.06 of
// the impulse, back spin 0.04.
TEST(MatchFlow, LaunchSpinFollowsTheCueAndTheChosenSpin) {
    struct Case {
        double sx, sy, verticalShare;
    };
    for (const Case c : {Case{0, 1, 0.3 * 0.06}, Case{0, -1, -0.3 * 0.04}, Case{0, 0.5, 0.3 * 0.5 * 0.06},
                         Case{0.5, 0, 0}}) {
        MatchHarness m;
        m.frames(1);
        m.tapAim(3, 0);  // straight along +x from the break spot
        m.game->currentPlayer().ctrl().setSpin(c.sx, c.sy);
        m.shoot(1.0);
        ASSERT_TRUE(m.phase().isOngoingShot());
        // Full power is an impulse of 45, so full top spin gives 0.3 * 0.06 * 45 = 0.81, full back
        // spin -0.54 and half top spin 0.405. Aiming along +x puts it all in the x component; pure
        // side spin adds nothing here.
        EXPECT_NEAR(m.ball(0).verticalSpin.x, c.verticalShare * 45, 1e-9) << c.sx << "," << c.sy;
        EXPECT_NEAR(m.ball(0).verticalSpin.y, 0, 1e-9);
        m.frames(1);
        if (c.sx > 0) {
            EXPECT_GT(m.ball(0).angularVelocity(), 0) << "side spin turns the ball";
        } else {
            EXPECT_EQ(m.ball(0).angularVelocity(), 0);
        }
    }
}

// A full-face hit passes the whole side-spin turn: the cue ball leaves the
// contact turned by 0.01 times its angular velocity, in the sense of the spin.
TEST(MatchFlow, FullFaceHitTurnsTheCueBallBySideSpin) {
    for (double sx : {0.0, 1.0, -1.0}) {
        MatchHarness m;
        // The seed also turns contacts during a break, so the break is played out first and the
        // angle measured afterwards comes from side spin alone.
        m.place({{0, {-2.5, 0}}, {2, {-1.5, 0}}});
        m.tapAndShoot(3, 0, 0.9);
        m.place({{0, {-2, 0}}, {3, {-1, 0}}});
        int hits = 0;
        m.game->callbacks.onCueBallHitBall.add([&](int) { ++hits; });
        m.frames(1);
        m.tapAim(3, 0);
        m.game->currentPlayer().ctrl().setSpin(sx, 0);
        m.shoot(0.5);
        // Stepping one frame at a time stops at the first contact, before a cushion or another
        // ball can change the direction again. The cap of 200 frames ends the loop if the ball is
        // missed.
        for (int i = 0; i < 200 && hits == 0; ++i) m.frames(1);
        ASSERT_EQ(hits, 1) << sx;
        const auto v = m.ball(0).velocity();
        const double w = m.ball(0).angularVelocity();
        ASSERT_GT(v.x, 0);
        EXPECT_NEAR(std::atan2(v.y, v.x), PoolGame::HSPIN_MUL * w, 1e-9) << sx;
        if (sx != 0) {
            EXPECT_GT(sx * v.y, 0) << "turned toward the spin";
        }
    }
}

// A ball left overlapping the cue ball when the table comes to rest is pushed
// out along the line between the centres; the cue ball stays.
TEST(MatchFlow, RestingOverlapWithTheCueBallIsUndone) {
    MatchHarness m;
    m.frames(1);
    m.tapAim(3, 0);
    m.shoot(0.5);
    ASSERT_TRUE(m.phase().isOngoingShot());
    // NaN equals nothing, so the checks fail if the shot never ends and the callback does not run.
    platform::Vec2 cue(NAN, NAN), five(NAN, NAN);
    m.game->callbacks.onShotEnded.add([&] {
        cue = m.ball(0).position();
        five = m.ball(5).position();
    });
    // Placing puts the balls to sleep in the middle of the shot, so it ends within the next
    // frames. Ball 5 is 0.2 from the cue ball along +x and must be moved out to 0.294, with y
    // unchanged.
    m.place({{0, {0, 0}}, {5, {0.2, 0}}, {9, {-3, 1}}});  // at rest, overlapping
    m.frames(2);
    EXPECT_EQ(cue, platform::Vec2(0, 0));
    EXPECT_NEAR(five.x, 0.294, 1e-12);
    EXPECT_NEAR(five.y, 0, 1e-12);
}

TEST(MatchFlow, ShotWithZeroPowerChangesNothing) {
    MatchHarness m;
    // Created after the match, so error lines written during its setup are not collected.
    ErrorLog log;
    m.frames(1);
    m.shoot(0);
    EXPECT_TRUE(m.phase().isAiming());
    EXPECT_EQ(m.sounds->count("cue"), 0);
    ASSERT_FALSE(log.lines.empty());
    EXPECT_NE(log.lines.back().find("POWER is 0.0"), std::string::npos);
}

} // namespace

namespace {

TEST(MatchOperations, PhaseChangesChatTapToAimAndSurrenderOnTheDevice) {
    MatchHarness m;
    std::vector<const PoolGamePhase*> phases;
    m.game->addEventListener("changePhase",
                             [&](platform::Event& e) { phases.push_back(e.dataAs<const PoolGamePhase*>(nullptr)); });
    auto& ctrl = m.game->currentPlayer().ctrl();
    // Sets a power other than zero, so that the reset to 0 below has something to clear.
    m.game->localControl->dispatchEventWith("changePower", 0.5);
    ASSERT_EQ(ctrl.selectedPower(), 499);
    m.game->turnTimer.advanceTime(1);
    m.game->setPhase(PoolGamePhase::AIMING);  // again: timers stop, controller re-enabled at power 0
    // The event is sent even though the phase was already aiming. Phases are compared by address,
    // as shared constants.
    EXPECT_EQ(phases, std::vector<const PoolGamePhase*>{&PoolGamePhase::AIMING});
    EXPECT_FALSE(m.game->turnTimer.isRunning());
    EXPECT_TRUE(ctrl.enabled());
    EXPECT_EQ(ctrl.selectedPower(), 0);
    EXPECT_FALSE(m.game->draggingAllowed()) << "leaving the aiming phase disables the dragger";

    int chats = 0;
    // Adds up the payloads, so a message sent twice would give 14 instead of 7.
    m.game->addEventListener("chatSend", [&](platform::Event& e) { chats += e.dataAs<int>(); });
    m.game->sendChat(7);
    EXPECT_EQ(chats, 7);

    const bool tap = m.prefs->tapToAim();
    m.game->toggleTapToAim();
    EXPECT_NE(m.prefs->tapToAim(), tap);
    EXPECT_EQ(m.game->touchHandler->tapToAimEnabled(), m.prefs->tapToAim());

    m.game->surrender();
    EXPECT_EQ(m.screens->backs, 1) << "a device match just leaves";
}

TEST(MatchOperations, AnglePowerEventsCarryCrossedNames) {
    MatchHarness m;
    std::vector<std::string> seen;
    for (const char* e : {"onPlayerChangePower", "onPlayerChangeAngle"})
        m.game->addEventListener(e, [&seen, e](platform::Event&) { seen.push_back(e); });
    m.frames(1);
    m.tapAim(0, 1);
    m.game->localControl->dispatchEventWith("changePower", 0.3);
    // The tap comes first and turns the cue, yet it is announced as onPlayerChangePower; the power
    // change is announced as onPlayerChangeAngle. Listeners have to subscribe by these names.
    EXPECT_EQ(seen, (std::vector<std::string>{"onPlayerChangePower", "onPlayerChangeAngle"}));
}

TEST(MatchOperations, BreakDeflectionFollowsTheSeed) {
    auto breakWith = [](double seed) {
        // The constructor writes the seed to the static PseudoRandom::HACK_SEED, so one match has
        // to be played out before the next is built with another seed.
        MatchHarness m(false, seed);
        m.tapAndShoot(2.5, 0, 1.0);
        std::vector<double> xs;
        for (int i = 0; i < 16; ++i) xs.push_back(m.ball(i).x());
        return xs;
    };
    EXPECT_EQ(breakWith(5), breakWith(5));
    EXPECT_NE(breakWith(5), breakWith(6));

    // After the break the seed no longer turns any contact.
    auto laterShotWith = [](double seed) {
        MatchHarness m(false, seed);
        m.place({{0, {-2.5, 0}}, {2, {-1.5, 0}}});
        m.tapAndShoot(3, 0, 0.9);
        EXPECT_FALSE(m.game->rules->turnType().isBreaking());
        // Placing every ball in play anew wipes out whatever the seed did to the break, and the
        // cluster gives the shot several contacts in which a remaining influence would show.
        m.place({{0, {-2, 0.3}}, {3, {0, 0}}, {4, {0.3, 0.2}}, {12, {0.3, -0.2}}, {13, {0.6, 0}}});
        m.tapAndShoot(0, 0.05, 0.8);
        std::vector<platform::Vec2> onTable;
        // A pocketed ball is given one fixed point off the table, which compares equal between two
        // matches, as NaN would not.
        for (int i : {0, 3, 4, 12, 13}) onTable.push_back(m.ball(i).isInPocket ? platform::Vec2(99, 99) : m.ball(i).position());
        return onTable;
    };
    EXPECT_EQ(laterShotWith(5), laterShotWith(6));
}

} // namespace
