#pragma once
#include <memory>
#include <vector>

#include "billiard/rules/Faul.h"
#include "billiard/rules/PoolRulesCallbacks.h"
#include "billiard/rules/TurnType.h"

class PoolShotReport;

// The referee of a match. The match never decides a rule itself: it asks this
// object who is on turn, what kind of turn it is, how long it lasts and which
// balls are legal, and tells it when the table is ready, when a pocket is
// called and when a shot has ended. The device rules decide themselves; the
// room-driven rules take every decision from the match room.
class IRules {
public:
    virtual ~IRules() = default;

    virtual int turnTime() const = 0;
    virtual const TurnType& turnType() const = 0;
    virtual unsigned turnNumber() const = 0;
    virtual bool turnRequiresPocketSelection() const = 0;
    virtual int currentPlayerIndex() const = 0;
    virtual bool isTableOpen() const = 0;
    // The foul that ended the previous turn, or null.
    virtual std::shared_ptr<Faul> lastFaul() const = 0;

    virtual void initialize(const PoolRulesCallbacks& callbacks) = 0;
    virtual void onReadyToStart() = 0;
    virtual void onPocketSelected(int pocketIndex) = 0;
    virtual void onShotEnd(const PoolShotReport& report) = 0;
    virtual bool isBallLegalTarget(int ballIndex) const = 0;
    virtual std::vector<int> getGroupBallsLeft(int playerIndex) const = 0;
    // Cancels every delayed call still pending.
    virtual void dispose() = 0;

    // Device rules only: the match launched a shot (cancels the run-out).
    virtual void onShot() {}
    virtual bool isLocalRules() const { return false; }
};
