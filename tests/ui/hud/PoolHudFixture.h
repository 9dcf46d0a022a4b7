/*
 * Builds a match and its PoolHUD on the test stage and records what the HUD calls back. A test
 * calls buildHud first, then works through the hud, messenger, room and counter members. The
 * messenger and room exist only when buildHud was asked for them; otherwise both stay null.
 */
#pragma once
#include "HudFixture.h"
#include "billiard/multi/IMatchRoom.h"
#include "billiard/multi/IRemoteMessenger.h"
#include "support/MessengerDouble.h"
#include "ui/hud/PoolHUD.h"
#include "ui/hud/aiming/BallSpinSelector.h"
#include "ui/hud/aiming/PowerBar.h"
#include "ui/hud/aiming/PowerBarContainer.h"
#include "ui/hud/aiming/PreciseAimingArea.h"

// A room connection that only says whether it is slow.
struct SlowRoomDouble : IMatchRoom {
    bool slow = false;
    bool isConnected() const override { return true; }
    bool timeSinceLastPingMoreThan(double) const override { return false; }
    void sendMessage(const MatchRoomMessage&) override {}
    // The handler is not kept and every caller gets the same id, so this room never delivers a
    // message.
    HandlerId addAnyMessageHandler(Handler) override { return 1; }
    void removeMessageHandler(HandlerId) override {}
    void leaveCurrentRoom() override {}
    bool isConnectionSlow() const override { return slow; }
};

class PoolHudTest : public HudTest {
protected:
    void TearDown() override {
        // hud is null when a test never called buildHud. It goes before the base teardown because
        // it was initialized with the match's game.
        if (hud) hud->dispose();
        hud.reset();
        HudTest::TearDown();
    }
    // The match and its HUD as the game screen builds them, sized to the stage.
    void buildHud(const MatchSetup& m = {}, double W = 1280, double H = 720, bool withMessenger = false) {
        startMatch(m);
        if (withMessenger) {
            // Both are set on the game before the HUD is initialized from it.
            messenger = std::make_shared<MessengerDouble>();
            room = std::make_shared<SlowRoomDouble>();
            game->msgr = messenger;
            game->matchRoom = room;
        }
        hud = PoolHUD::create();
        hud->initialize(*game, 1, 1);
        // Counts the call and also flips the game's setting, so a test can check either.
        hud->setCallback_TapToAimOption([this] {
            ++tapToAimCalls;
            game->toggleTapToAim();
        });
        hud->removeBackpressCallback([this] { ++backRemovals; });
        screenLayer->addChild(hud);
        game->startGame();
        hud->onGameStarted();
        resize(W, H);
    }
    // Needs hud, so it can only follow buildHud. The scale comes from the height alone: 1080 gives
    // 1.5 at any width.
    void resize(double W, double H) {
        App::onStageResized(W, H);
        stage->setSize(static_cast<float>(W), static_cast<float>(H));
        hud->updateSize(W, H, H / 720);
    }
    platform::Rectangle bounds(platform::DisplayObject& o) { return o.getBounds(stage.get()); }
    static platform::Point centre(const platform::Rectangle& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

    std::shared_ptr<PoolHUD> hud;
    std::shared_ptr<MessengerDouble> messenger;
    std::shared_ptr<SlowRoomDouble> room;
    int tapToAimCalls = 0, backRemovals = 0;
};
