#pragma once
#include <array>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "billiard/BallDragger.h"
#include "billiard/CatchupData.h"
#include "billiard/GameplayCallbacks.h"
#include "billiard/PoolGameEvents.h"
#include "billiard/PoolGamePhase.h"
#include "billiard/PoolGameServices.h"
#include "billiard/PoolShotReport.h"
#include "billiard/ctrl/ILocalControlSource.h"
#include "billiard/ctrl/ITouchAimHost.h"
#include "billiard/ctrl/LocalControlTouchHandler.h"
#include "billiard/ctrl/PlayerControlEventDispatcher.h"
#include "billiard/ctrl/PlayerControlListeners.h"
#include "billiard/other/AchievementsTracker.h"
#include "billiard/other/IAchievementGame.h"
#include "billiard/other/PoolConfig.h"
#include "billiard/other/Timeout.h"
#include "billiard/player/Player.h"
#include "billiard/rules/IRules.h"
#include "platform/anim/FrameClock.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/LifeToken.h"

class Ball;
class BallList;
class IGameSoundsController;
class IBreakShotGate;
class IMatchRoom;
class IRemoteMessenger;
class MatchEndData;
class PoolGameInitParams;
class PoolWorld;

// The controller of one eight-ball match, on the device alone or online: it
// owns the table world, the two players with their controllers, the turn
// timer, the rules and the touch layer; moves the match through its phases;
// starts and ends turns when the rules say so; plays shots and hands their
// facts to the rules; and raises the match events the HUD and the screens
// follow. Once a frame it runs its step on the frame clock.
class PoolGame : public platform::EventDispatcher,
                 public ITouchAimHost,
                 public ILocalControlSource,
                 public IAchievementGame {
public:
    static constexpr double HSPIN_MUL = 0.01;
    static constexpr double SHOT_STRENGTH = 45;  // 1.5 x 30
    static constexpr double BREAK_DEFLECTION = 0.4;
    static constexpr double SILENT_ROOM_SECONDS = 25;
    static constexpr int OPPONENT_AWAY_MILLIS = 60000;

    explicit PoolGame(PoolGameServices services = {}, platform::FrameClock& clock = platform::FrameClock::main());
    ~PoolGame() override;
    PoolGame(const PoolGame&) = delete;
    PoolGame& operator=(const PoolGame&) = delete;

    void initialize(PoolGameInitParams& params);
    void startGame();
    void advanceTime(double deltaTime);
    void setPhase(const PoolGamePhase& newPhase);
    void onTurnStart(const std::vector<int>* ballsToSpot);
    void onTurnEnd();
    void onMatchOver();
    void onPocketSelected(int pocketIndex);
    void onSpinLocallySelected();
    void sendChat(int id);
    void surrender();
    void toggleTapToAim();
    void onDisconnectedFromServer();
    // Applies a world snapshot ("bxy": 32 integers in 1/128 unit, "bip": 16
    // flags). A malformed snapshot is logged and changes nothing; returns
    // whether it was applied.
    bool updateFromSnapshot(const nlohmann::json& o);
    // Moves v to the nearest point for `target`, inside the drag bounds, that
    // is clear of every other ball.
    void findClosestSafeSpot(const Ball& target, platform::Vec2& v) const;
    double randomSigned(double seedOffset) const;
    void dispose();

    // --- state
    std::shared_ptr<PoolConfig> config;
    std::unique_ptr<PoolWorld> world;
    std::array<std::shared_ptr<Player>, 2> players;
    std::shared_ptr<IRules> rules;
    std::shared_ptr<IRemoteMessenger> msgr;
    // The room of an online match as the set-up gave it (null otherwise).
    std::shared_ptr<IMatchRoom> matchRoom;
    Timeout turnTimer;
    std::shared_ptr<PlayerControlEventDispatcher> localControl;
    std::unique_ptr<LocalControlTouchHandler> touchHandler;
    Ball* cueBall = nullptr;
    PoolShotReport ongoingShotReport;
    GameplayCallbacks callbacks;
    std::unique_ptr<AchievementsTracker> achievementTracker;
    std::shared_ptr<IBreakShotGate> prerecorder;
    std::shared_ptr<MatchEndData> matchEndParams;
    platform::FrameClock* frameClock = nullptr;

    const PoolGamePhase& phase() const { return *phase_; }
    Player& player1() const { return *players[0]; }
    Player& player2() const { return *players[1]; }
    Player& currentPlayer() const { return *players[static_cast<std::size_t>(rules->currentPlayerIndex() & 1)]; }
    Player& currentOpponent() const { return *players[static_cast<std::size_t>(1 - (rules->currentPlayerIndex() & 1))]; }
    bool isLocalTurn() const override;
    bool isOnlineMatch() const { return online_; }
    bool currentPlayerCanInteract() const { return phase_->isAiming(); }
    bool currentPlayerCanShoot() const { return phase_->isAiming() && !dragger_.ongoingDrag(); }
    bool ongoingBallDrag() const { return dragger_.ongoingDrag(); }
    bool draggingAllowed() const override { return dragger_.isEnabled(); }
    bool isCueBall(const Ball& ball) const { return &ball == cueBall; }
    const BallDragger& dragger() const { return dragger_; }
    const CatchupData& catchup() const { return catchup_; }
    bool isFrozen() const { return frozen_; }
    bool hasHeldShot() const { return heldShot_ != 0; }
    Ball& ball(int index) const;
    // The world's balls in ball-index order.
    BallList& balls() const;
    const std::shared_ptr<IGameSoundsController>& sounds() const { return services_.sounds; }
    const PoolGameServices& services() const { return services_; }

    // --- ITouchAimHost
    platform::Vec2 cueBallPosition() const override;
    double cueBallRadius() const override;
    void findClosestSafeSpotForCueBall(platform::Vec2& v) override { findClosestSafeSpot(*cueBall, v); }
    double currentAngleRadians() const override;
    platform::Vec2 tableCentreOnStage() const override;
    double pixelsPerUnit() const override;
    double nowMillis() const override;
    // --- ILocalControlSource
    LocalControlTouchHandler* touchLayer() override { return touchHandler.get(); }
    PlayerControlEventDispatcher* controlChannel() override { return localControl.get(); }
    // --- IAchievementGame
    GameplayCallbacks& gameplayCallbacks() override { return callbacks; }
    const IRules& gameRules() const override { return *rules; }

private:
    void onTurnTimerRunOut();
    void onHonorUnlocked(unsigned id);
    void onShotRequest();
    bool shotMayGoNow() const;
    void playShot();
    void onBallHitBall(Ball& a, Ball& b, double strength);
    void onCueBallHit(Ball& other);
    void onBallHitRailing(Ball& ball, double strength);
    void onBallPocketed(Ball& ball, int pocketIndex);
    void onWorldAsleep();
    void onShotEnd();
    bool dragAllowedNow(const char* what) const;
    void onDragBegin();
    void onDragMove(double x, double y);
    void onDragEnd();
    void rackBalls();
    void spotBall(int index, bool breaking);
    void findSpot(const Ball& target, platform::Vec2& v, const BallDragger::Bounds& b) const;
    void parseCatchup(const PoolGameInitParams& params);
    void runCatchupShot();
    void askQualityQuestion();
    void cancelHeldShot();
    void forEachBall(const std::function<void(Ball&)>& fn) const;
    const Strings& strings() const;

    PoolGameServices services_;
    const PoolGamePhase* phase_ = &PoolGamePhase::PRE_RACK;
    BallDragger dragger_;
    PlayerControlListeners listeners_;
    CatchupData catchup_;
    std::function<void(const nlohmann::json&)> onCatchupTurn_;
    std::vector<int> touchedBalls_;
    bool frozen_ = false;
    bool pocketHintPending_ = true;
    bool online_ = false;
    bool initialized_ = false;
    bool withoutReferee_ = false;
    platform::ClockHandle clockHandle_ = 0;
    platform::ClockHandle heldShot_ = 0;
    platform::LifeToken life_;
};
