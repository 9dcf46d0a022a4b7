#pragma once
#include <functional>
#include <memory>

#include "billiard/multi/TurnData.h"
#include "billiard/rules/IRules.h"
#include "platform/anim/FrameClock.h"
#include "platform/events/LifeToken.h"

class PoolGame;
class RemoteMessenger;
class WorldSnapshot;

// The referee of an online match: every answer comes from the last turn
// record the room sent; the match's own rules events go to the room.
class PoolRulesRemote : public IRules {
public:
    static constexpr double TURN_START_DELAY = 0.015;

    PoolRulesRemote(PoolGame& game, std::weak_ptr<RemoteMessenger> msgr);
    ~PoolRulesRemote() override;

    int turnTime() const override;
    const TurnType& turnType() const override { return *data_.turnType; }
    unsigned turnNumber() const override { return data_.number; }
    bool turnRequiresPocketSelection() const override { return data_.requiresPocketSelection; }
    int currentPlayerIndex() const override { return data_.turnPlayer; }
    bool isTableOpen() const override { return data_.isTableOpen; }
    std::shared_ptr<Faul> lastFaul() const override { return data_.lastFaul; }

    void initialize(const PoolRulesCallbacks& callbacks) override;
    void onReadyToStart() override;
    void onPocketSelected(int pocketIndex) override;
    void onShotEnd(const PoolShotReport& report) override;
    bool isBallLegalTarget(int ballIndex) const override;
    std::vector<int> getGroupBallsLeft(int playerIndex) const override;
    void dispose() override;

    void onMessage_TurnStart(const TurnData& turnData);
    void onMessage_WorldUpdate(const WorldSnapshot& snapshot);
    void onMessage_MatchOver();

    const TurnData& data() const { return data_; }
    bool firstTurn() const { return firstTurn_; }
    // A turn record arrived and its turn has not started yet on this phone.
    bool turnStartPending() const { return pendingStart_ != 0; }
    // Runs right after each turn start.
    std::function<void()> afterTurnStart;

private:
    PoolGame* game_;
    std::weak_ptr<RemoteMessenger> msgr_;
    PoolRulesCallbacks callbacks_;
    TurnData data_ = TurnData::fromDefault();
    bool firstTurn_ = true;
    platform::ClockHandle pendingStart_ = 0;
    platform::LifeToken life_;
};
