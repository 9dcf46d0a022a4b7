/*
 * Lets the room decide the rules of an online match. Local events such as being ready, a chosen
 * pocket or a finished shot go out through the messenger, while turn data coming in replaces the
 * stored state that the legality and group queries answer from. A new turn first ends the previous
 * one, then begins after a short delay on the game's frame clock. The messenger is held weakly, so
 * sends are dropped once it is gone.
 */
#include "billiard/multi/PoolRulesRemote.h"

#include <exception>

#include "Log.h"
#include "billiard/PoolGame.h"
#include "billiard/PoolShotReport.h"
#include "billiard/ctrl/PlayerController.h"
#include "billiard/multi/RemoteMessenger.h"
#include "billiard/multi/WorldSnapshot.h"

PoolRulesRemote::PoolRulesRemote(PoolGame& game, std::weak_ptr<RemoteMessenger> msgr)
    : game_(&game), msgr_(std::move(msgr)) {}

PoolRulesRemote::~PoolRulesRemote() { dispose(); }

int PoolRulesRemote::turnTime() const { return static_cast<int>(data_.turnTime); }

void PoolRulesRemote::initialize(const PoolRulesCallbacks& callbacks) {
    callbacks_ = callbacks;
    // The defaults give the queries something to answer from before the first turn message
    // arrives.
    data_ = TurnData::fromDefault();
}

void PoolRulesRemote::onReadyToStart() {
    if (auto m = msgr_.lock()) m->send_Ready();
}

void PoolRulesRemote::onPocketSelected(int pocketIndex) {
    if (auto m = msgr_.lock()) m->send_PocketSelected(pocketIndex);
}

void PoolRulesRemote::onShotEnd(const PoolShotReport& report) {
    if (!game_) return;
    // Snapshot and report are both taken before the table is written back, and the same snapshot
    // is then applied and sent.
    const WorldSnapshot snapshot = WorldSnapshot::make(*game_);
    const nlohmann::json reportObject = report.toSerializable();
    // The table now matches exactly what is reported.
    game_->updateFromSnapshot(snapshot.toJson());
    if (auto m = msgr_.lock()) m->send_ShotEndReport(reportObject, snapshot);
}

bool PoolRulesRemote::isBallLegalTarget(int ballIndex) const {
    // The range test comes first, so an index such as -1 or 16 is not legal rather than a read
    // outside the list.
    return ballIndex >= 0 && ballIndex < 16 && data_.ballsLegal[static_cast<std::size_t>(ballIndex)];
}

std::vector<int> PoolRulesRemote::getGroupBallsLeft(int playerIndex) const {
    return playerIndex == 0 ? data_.groupBalls1 : data_.groupBalls2;
}

void PoolRulesRemote::onMessage_TurnStart(const TurnData& turnData) {
    // 1
    data_ = turnData;
    // 2
    try {
        // The first turn has no turn before it to end. An exception from the callback is logged
        // here, so the new turn still starts.
        if (!firstTurn_) {
            if (callbacks_.onTurnEnd) callbacks_.onTurnEnd();
        }
    } catch (const std::exception& e) {
        Log::e(std::string(" onRemoteMessage -- ") + e.what());
    }
    firstTurn_ = false;
    if (!game_) return;
    // 3: only the local player's own turns are recorded.
    if (auto m = msgr_.lock()) {
        // The mask keeps the index at 0 or 1. For a remote or missing controller null is passed
        // on, which ends the recording of the previous turn's player.
        const auto& player = game_->players[static_cast<std::size_t>(data_.turnPlayer & 1)];
        PlayerController* ctrl = player && player->ctrlPtr() && player->ctrl().isLocal ? &player->ctrl() : nullptr;
        m->ctrlReporter().listenTo(ctrl);
    }
    // 4
    Log::dd("< < < Turn #$$ will start > > >", data_.number);
    // 5: a turn start still waiting is overtaken by this one.
    try {
        if (pendingStart_) game_->frameClock->remove(pendingStart_);
        // The delayed call gets its own copy, since another message may replace data_ before it
        // runs.
        auto spot = data_.ballsToSpot;
        pendingStart_ = game_->frameClock->delayCall(
            [this, spot] {
                // Cleared before the callbacks run, so a turn start they schedule keeps its own
                // handle.
                pendingStart_ = 0;
                if (callbacks_.onTurnStart) callbacks_.onTurnStart(spot ? &*spot : nullptr);
                if (afterTurnStart) {
                    // Calling a copy lets the function replace or clear afterTurnStart while it is
                    // running.
                    auto after = afterTurnStart;
                    after();
                }
            },
            TURN_START_DELAY, life_.watch());
    } catch (const std::exception& e) {
        Log::e(std::string(" onRemoteMessage -- ") + e.what());
    }
}

void PoolRulesRemote::onMessage_WorldUpdate(const WorldSnapshot& snapshot) {
    if (game_) game_->updateFromSnapshot(snapshot.toJson());
}

void PoolRulesRemote::onMessage_MatchOver() {
    // A turn start still waiting is cancelled first, or it would begin a turn after the match has
    // ended.
    if (pendingStart_ && game_) game_->frameClock->remove(pendingStart_);
    pendingStart_ = 0;
    if (callbacks_.onMatchOver) callbacks_.onMatchOver();
}

void PoolRulesRemote::dispose() {
    if (pendingStart_ && game_ && game_->frameClock) game_->frameClock->remove(pendingStart_);
    pendingStart_ = 0;
    // The delayed turn start was tied to this token, which ends together with the rules.
    life_.reset();
}
