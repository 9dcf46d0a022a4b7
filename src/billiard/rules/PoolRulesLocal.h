#pragma once
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "billiard/rules/IRules.h"
#include "platform/anim/FrameClock.h"
#include "platform/events/LifeToken.h"

// The eight-ball referee of a match played on the device alone (the
// tutorial). It starts with a break by player 0, judges every shot report,
// hands out turns and ends the match when the eight ball drops after the break.
class PoolRulesLocal : public IRules {
public:
    enum class BallType { CUEBALL, SOLIDS, EIGHTBALL, STRIPES };

    struct BallStats {
        int index = 0;
        BallType type = BallType::CUEBALL;
        bool isInPocket = false;
    };
    struct ShotResult {
        bool legalBallPocketed = false;
        bool anyObjectBallPocketed = false;
        int railingHitsAfterFirstContact = 0;
        bool cueBallPocketed = false;
        bool eightBallPocketed = false;
        const BallStats* firstContact = nullptr;
        std::vector<int> objectBallsPocketed;
        int firstObjectBallPocketed() const { return objectBallsPocketed.empty() ? -1 : objectBallsPocketed.front(); }
    };
    struct MatchStats {
        bool isTableOpen = true;
        bool isRackBroken = false;
        bool isBreakShotPassed = false;
        bool isOver = false;
        bool isStarted = false;
    };
    struct TurnStats {
        const TurnType* type = &TurnType::NORMAL;
        bool playingForEightBall = false;
        int selectedPocket = -1;
        std::optional<ShotResult> shotResult;
        unsigned number = 0;
    };
    struct PlayerStats {
        std::optional<BallType> groupType;
        std::vector<int> groupBallsLeft;
        bool isGroupCleared() const { return groupType.has_value() && groupBallsLeft.empty(); }
    };

    static constexpr double NEXT_TURN_DELAY = 0.015;
    static constexpr double MATCH_END_DELAY = 0.06;
    static constexpr const char* EARLY_EIGHT_TEXT = "Pocketed 8 Ball before clearing his group.";

    // The bonuses are the players' cue time values, in seconds. The delayed
    // calls run on the given clock (the match's).
    explicit PoolRulesLocal(std::array<double, 2> playersTurnTimeBonus,
                            platform::FrameClock& clock = platform::FrameClock::main());
    ~PoolRulesLocal() override;

    // When set, no turn ever runs out (the tutorial).
    bool infiniteTurns = false;

    int turnTime() const override { return static_cast<int>(turnTime_); }
    const TurnType& turnType() const override { return *turn_.type; }
    unsigned turnNumber() const override { return turn_.number; }
    bool turnRequiresPocketSelection() const override { return turn_.playingForEightBall; }
    int currentPlayerIndex() const override { return currentPlayer_; }
    bool isTableOpen() const override { return match_.isTableOpen; }
    std::shared_ptr<Faul> lastFaul() const override { return lastFaul_; }

    void initialize(const PoolRulesCallbacks& callbacks) override;
    void onReadyToStart() override;
    void onPocketSelected(int pocketIndex) override;
    void onShotEnd(const PoolShotReport& report) override;
    bool isBallLegalTarget(int ballIndex) const override;
    std::vector<int> getGroupBallsLeft(int playerIndex) const override;
    void dispose() override;
    void onShot() override;
    bool isLocalRules() const override { return true; }

    // Read-only views for the HUD and tests.
    const MatchStats& matchStats() const { return match_; }
    const TurnStats& turnStats() const { return turn_; }
    const PlayerStats& playerStats(int i) const { return players_[i & 1]; }
    bool isBallInPocket(int ballIndex) const;
    // The winner once the match is over (the shooter of the eight ball when
    // it ended without a foul), else -1.
    int winnerIndex() const;

private:
    void startMatch();
    void giveTurn(int player, const TurnType& type);
    std::shared_ptr<Faul> determineFaul(const ShotResult& r) const;
    void endTurn();
    void startNextTurn();
    void endMatch();
    void runOut();
    void assignGroups(int firstObjectBall);
    void cancel(platform::ClockHandle& h);

    std::array<double, 2> playersTurnTimeBonus_;
    platform::FrameClock& clock_;
    PoolRulesCallbacks callbacks_;
    int currentPlayer_ = 0;
    double turnTime_ = 0;
    std::shared_ptr<Faul> lastFaul_;
    MatchStats match_;
    TurnStats turn_;
    std::array<PlayerStats, 2> players_;
    std::array<BallStats, 16> balls_;
    platform::ClockHandle runOutCall_ = 0;
    platform::ClockHandle nextTurnCall_ = 0;
    platform::ClockHandle matchEndCall_ = 0;
    platform::LifeToken life_;
};
