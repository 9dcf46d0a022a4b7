/*
 * Carries the match between the local game and the room in both directions. Outgoing calls build a
 * typed message and pass it to the room; incoming ones enter at onMessage, which checks the
 * arguments and hands them to the rules, the game's events or the replaying controller. Messages
 * that belong to a turn still waiting to start are kept in held_ and replayed by the rules'
 * afterTurnStart callback. Nothing received is acted on until setRules has been called, and
 * dispose ends both directions.
 */
#include "billiard/multi/RemoteMessenger.h"

#include <cmath>

#include "Log.h"
#include "billiard/PoolGame.h"
#include "billiard/PoolGameEvents.h"
#include "billiard/ctrl/RemotePlayerController.h"
#include "billiard/multi/MatchEndData.h"
#include "billiard/multi/PoolRulesRemote.h"
#include "billiard/multi/RemoteMessage.h"
#include "billiard/multi/TurnData.h"
#include "billiard/multi/WorldSnapshot.h"
#include "platform/json/JsonParse.h"

namespace {
// An int argument, or a number that is a whole int (senders that cannot tell 3 from 3.0).
std::optional<int> intArg(const MatchRoomMessage& m, std::size_t i, long long lo, long long hi) {
    // An int outside the range ends the search here; it is not tried again as a number.
    if (auto v = m.getInt(i)) {
        if (*v < lo || *v > hi) return std::nullopt;
        return *v;
    }
    if (auto d = m.getNumber(i)) {
        // The range is tested before the cast, since converting a double that does not fit an int
        // is undefined. With 0..5, 3.0 gives 3, while 3.5, 6.0 and NaN give none.
        if (!std::isfinite(*d) || *d != std::floor(*d) || *d < static_cast<double>(lo) || *d > static_cast<double>(hi))
            return std::nullopt;
        return static_cast<int>(*d);
    }
    return std::nullopt;
}

// Returns void so that a handler can log and leave in one statement, "return dropped(...)".
void dropped(const MatchRoomMessage& m, const char* why) {
    Log::e("RemoteMessenger: \"" + m.type + "\" dropped: " + why);
}
} // namespace

// Construction takes two steps because the room's handler needs a weak pointer to the messenger,
// and that exists only once a shared_ptr owns it. Without a connection the messenger is still
// returned, but no handler is registered and handler_ stays 0.
std::shared_ptr<RemoteMessenger> RemoteMessenger::create(PoolGame& game, std::shared_ptr<IMatchRoom> remote) {
    auto m = std::make_shared<RemoteMessenger>(game, std::move(remote));
    m->ctrlReporter_->initialize(game, *m);
    if (m->remote_ && m->remote_->isConnected()) {
        std::weak_ptr<RemoteMessenger> weak = m;
        // The handler holds a weak pointer, so the registration does not keep the messenger alive;
        // a message that comes after its end does nothing.
        m->handler_ = m->remote_->addAnyMessageHandler([weak](const MatchRoomMessage& msg) {
            if (auto self = weak.lock()) self->onMessage(msg);
        });
    } else {
        Log::e("WTH! Remote not connected. No messages can be sent or received for this game.");
    }
    return m;
}

RemoteMessenger::RemoteMessenger(PoolGame& game, std::shared_ptr<IMatchRoom> remote)
    : game_(&game), remote_(std::move(remote)), ctrlReporter_(std::make_unique<PlayerControlReporter>()) {}

RemoteMessenger::~RemoteMessenger() { dispose(); }

// ---------------------------------------------------------------- sending

void RemoteMessenger::send(const MatchRoomMessage& m) {
    // After dispose there is no room, so each send_ call that ends here quietly does nothing.
    if (remote_) remote_->sendMessage(m);
}

void RemoteMessenger::send_Ready() { send(MatchRoomMessage(RemoteMessage::READY)); }

void RemoteMessenger::send_PocketSelected(int pocketIndex) {
    send(MatchRoomMessage(RemoteMessage::POCKET_SELECTED).add(static_cast<std::int32_t>(pocketIndex)));
}

void RemoteMessenger::send_PreShotMovie(const std::string& movieJson, bool playShot) {
    send(MatchRoomMessage(RemoteMessage::PRE_SHOT_MOVIE).add(movieJson).add(playShot));
}

void RemoteMessenger::send_ShotEndReport(const nlohmann::json& report, const WorldSnapshot& worldSnapshot) {
    // Both arguments travel as JSON text: the report first, then the table as it stood in the
    // given snapshot.
    send(MatchRoomMessage(RemoteMessage::SHOT_END_REPORT).add(report.dump()).add(worldSnapshot.toString()));
}

void RemoteMessenger::send_UpdateWorld(const WorldSnapshot& worldSnapshot) {
    send(MatchRoomMessage(RemoteMessage::WORLD_UPDATE).add(worldSnapshot.toString()));
}

void RemoteMessenger::sendWorldUpdate() {
    if (!game_ || !game_->world) return;
    // The other phone places the balls on the snapshot's grid; this table
    // goes there too, or the two would differ by a fraction of a grid step.
    const WorldSnapshot s = WorldSnapshot::make(*game_);
    // The table is moved with the very snapshot that is sent next, so both sides start from the
    // same rounded numbers. Sending a second, newly made snapshot could break that.
    game_->updateFromSnapshot(s.toJson());
    send_UpdateWorld(s);
}

void RemoteMessenger::send_RanOutOfTime() { send(MatchRoomMessage(RemoteMessage::OUT_OF_TIME)); }

void RemoteMessenger::send_Chat(int id) {
    send(MatchRoomMessage(RemoteMessage::CHAT).add(static_cast<std::int32_t>(id)));
}

void RemoteMessenger::send_Surrender() { send(MatchRoomMessage(RemoteMessage::SURRENDER)); }

void RemoteMessenger::send_SetSpin(double x, double y) {
    // Spin is not sent as a message from here; it goes to the control reporter, which was bound to
    // this messenger in create.
    if (ctrlReporter_) ctrlReporter_->setSpin(x, y);
}

void RemoteMessenger::stopReportingControls() {
    if (ctrlReporter_) ctrlReporter_->listenTo(nullptr);
}

bool RemoteMessenger::isConnected() const { return remote_ && remote_->isConnected(); }

bool RemoteMessenger::timeSinceLastPingMoreThan(double seconds) const {
    return remote_ && remote_->timeSinceLastPingMoreThan(seconds);
}

void RemoteMessenger::leaveCurrentRoom() {
    if (remote_) remote_->leaveCurrentRoom();
}

// The handler is removed before the room is left and the pointer dropped, so leaving cannot call
// back into a messenger that is half taken down. A second call, such as the destructor's after an
// explicit dispose, finds no room and does not leave it again.
void RemoteMessenger::dispose() {
    if (remote_) {
        if (remote_->isConnected()) {
            if (handler_) remote_->removeMessageHandler(handler_);
            remote_->leaveCurrentRoom();
        }
        handler_ = 0;
        remote_.reset();
    }
    if (ctrlReporter_) ctrlReporter_->dispose();
    held_.clear();
    // The rules are shared and may outlive the messenger, so the callback is taken off them before
    // they are let go.
    if (rules_) rules_->afterTurnStart = nullptr;
    rules_.reset();
    // A null game_ is the mark of a disposed messenger: onMessage, playHeld, sendWorldUpdate and
    // the rest of onTurnStart test it before they go on.
    game_ = nullptr;
}

// ---------------------------------------------------------------- receiving

void RemoteMessenger::setRules(std::shared_ptr<PoolRulesRemote> rules) {
    // Passing null leaves the messenger without rules, and onMessage then ignores whatever
    // arrives.
    rules_ = std::move(rules);
    if (!rules_) return;
    std::weak_ptr<RemoteMessenger> weak = weak_from_this();
    // The messenger owns the rules and the rules own this callback. A strong pointer in the
    // capture would close that circle and neither would be freed.
    rules_->afterTurnStart = [weak] {
        if (auto self = weak.lock()) self->playHeld();
    };
}

void RemoteMessenger::playHeld() {
    // The list is moved out first because onMessage may put a message back into held_ if another
    // start is pending by then; adding to the vector being walked would break the loop. The clear
    // is needed since a moved-from vector has no promised content.
    auto held = std::move(held_);
    held_.clear();
    for (const auto& m : held) {
        // One of the replayed messages may dispose of the messenger, and the remaining ones then
        // have no game to go to.
        if (!game_) return;
        onMessage(m);
    }
}

void RemoteMessenger::onMessage(const MatchRoomMessage& m) {
    // A message that comes before the rules are set is dropped, not held for later.
    if (!game_ || !game_->rules || !rules_) return;
    // Handling may end the match, which lets go of this messenger.
    auto self = shared_from_this();
    std::string line = "<-<-<- PLAYERIO <-<-<-\t" + m.type;
    for (std::size_t i = 0; i < m.length(); ++i) line += ",\t" + m.argText(i);
    Log::i(line);
    PoolGame& game = *game_;
    const std::string& t = m.type;
    // The shooter may act as soon as its turn starts, so its first aiming, cue-ball drag and
    // pocket call can reach this phone before the same turn has started here (the start
    // waits a frame). Handled now they would meet the last turn's state (a disabled replay
    // drops them, a spot overwrites a placed ball) and the tables would part; they wait for
    // the turn start instead, in the order they came.
    if ((t == RemoteMessage::PRE_SHOT_MOVIE || t == RemoteMessage::WORLD_UPDATE || t == RemoteMessage::POCKET_SELECTED) &&
        rules_->turnStartPending()) {
        // For example, turnStart, worldUpdate, preShotMovie arriving within one frame leave the
        // last two here, and playHeld runs them in that order. Other types, such as chat or a
        // further turnStart, are handled at once.
        held_.push_back(m);
        return;
    }
    if (t == RemoteMessage::POCKET_SELECTED) {
        auto pocket = intArg(m, 0, 0, 5);
        if (!pocket) return dropped(m, "pocket index missing or outside 0..5");
        game.onPocketSelected(*pocket);
    } else if (t == RemoteMessage::PRE_SHOT_MOVIE) {
        onPreShotMovie(m);
    } else if (t == RemoteMessage::CHAT) {
        // The full int range is let through; whether a phrase exists for the id is not judged
        // here.
        auto id = intArg(m, 0, INT32_MIN, INT32_MAX);
        if (!id) return dropped(m, "no phrase id");
        game.dispatchEventWith(PoolGameEvents::CHAT_RECEIVE, *id);
    } else if (t == RemoteMessage::WORLD_UPDATE) {
        const std::string* text = m.getString(0);
        if (!text) return dropped(m, "no snapshot");
        // An unreadable snapshot was already logged by fromJson, so it is skipped without a second
        // entry.
        if (auto s = WorldSnapshot::fromJson(*text)) rules_->onMessage_WorldUpdate(*s);
    } else if (t == RemoteMessage::TURN_START) {
        onTurnStart(m);
    } else if (t == RemoteMessage::MATCH_OVER) {
        const std::string* text = m.getString(0);
        // The room has ended the match: a result that cannot be read still
        // ends it, with the default result.
        std::optional<MatchEndData> r = text ? MatchEndData::fromJSON(*text) : std::nullopt;
        if (!r) Log::e("RemoteMessenger: unreadable match result; the match ends with the default one");
        // Held messages belong to a turn that will no longer be played.
        held_.clear();
        // The result is stored before the rules are told, so whatever runs from that call can
        // already read it.
        game.matchEndParams = std::make_shared<MatchEndData>(r ? *r : MatchEndData{});
        rules_->onMessage_MatchOver();
    } else if (t == RemoteMessage::MATCH_START) {
        game.dispatchEventWith(PoolGameEvents::OPPONENT_STATUS, OpponentStatus{true, 0});
    } else if (t == RemoteMessage::OPPONENT_STATUS) {
        // The online flag is required, but a missing or unusable second argument counts as 0.
        auto online = m.getBoolean(0);
        if (!online) return dropped(m, "no online flag");
        const auto timeout = intArg(m, 1, INT32_MIN, INT32_MAX);
        game.dispatchEventWith(PoolGameEvents::OPPONENT_STATUS, OpponentStatus{*online, timeout ? *timeout : 0});
    }
}

void RemoteMessenger::onPreShotMovie(const MatchRoomMessage& m) {
    PoolGame& game = *game_;
    // On a local turn the aiming comes from this phone, so a batch from the room is not replayed
    // over it.
    if (game.isLocalTurn()) {
        std::string line = "Ignored incoming message. " + m.type;
        for (std::size_t i = 0; i < m.length(); ++i) line += ", " + m.argText(i);
        Log::i(line);
        return;
    }
    const std::string* text = m.getString(0);
    if (!text) return dropped(m, "no batch");
    // The batch is read before the phase is touched, so one that cannot be read leaves the game in
    // the phase it was in.
    auto batch = RemotePlayerController::readBatch(*text);
    if (!batch) return;
    const PoolGamePhase& phase = game.phase();
    // Aiming comes before the shot: a batch during a shot, after it or after
    // the match cannot belong to this turn.
    if (!phase.isAiming()) {
        // Idle and pocket selection come before aiming, so the first batch moves the game on from
        // them. In any other phase it is dropped.
        if (!phase.isIdle() && !phase.isPocketSelect()) return dropped(m, "no aiming in this phase");
        game.setPhase(PoolGamePhase::AIMING);
    }
    // The cast gives null when the player on turn is driven by another kind of controller.
    auto* remote = dynamic_cast<RemotePlayerController*>(&game.currentPlayer().ctrl());
    if (!remote) return dropped(m, "the player on turn has no replaying controller");
    remote->onPreShotMovieReceived(*batch);
}

void RemoteMessenger::onTurnStart(const MatchRoomMessage& m) {
    PoolGame& game = *game_;
    // 1
    if (ctrlReporter_) ctrlReporter_->setSpin(0, 0);
    // 2: "", "{}" or "[]" leave the balls where they are.
    if (const std::string* world = m.getString(1); world && world->size() > 2) {
        if (auto s = WorldSnapshot::fromJson(*world)) game.updateFromSnapshot(s->toJson());
    }
    // 3
    const std::string* turnText = m.getString(0);
    if (!turnText) return dropped(m, "no turn record");
    auto turn = TurnData::fromJson(*turnText);
    if (!turn) return;
    // A turn that never started here is overtaken, and what was held for it goes with it.
    held_.clear();
    // 4
    if (auto seconds = intArg(m, 3, 0, 86400))
        turn->turnTime = *seconds;
    else
        Log::e("RemoteMessenger: \"turnStart\" without a whole number of seconds; the record's time stays");
    // 5
    rules_->onMessage_TurnStart(*turn);
    // Starting the turn can lead to dispose, and the game must not be used after that.
    if (!game_) return;
    // 6
    if (const std::string* totals = m.getString(2)) {
        auto o = platform::parseJson(*totals);
        if (!o || !o->is_object()) {
            Log::e("RemoteMessenger: unreadable turn-time totals skipped");
        } else {
            // Each total stands alone: a missing or bad one is skipped and the other still
            // applies. "timeTurnsTotal1" belongs to players[0] and "timeTurnsTotal2" to
            // players[1].
            for (int p = 0; p < 2; ++p) {
                const char* key = p == 0 ? "timeTurnsTotal1" : "timeTurnsTotal2";
                auto it = o->find(key);
                if (it == o->end()) continue;
                if (!it->is_number() || !std::isfinite(it->get<double>()) || std::abs(it->get<double>()) > 1e9) {
                    Log::e(std::string("RemoteMessenger: bad ") + key + " skipped");
                    continue;
                }
                // The time is cut to whole units, so 12.9 sets 12.
                Timeout* total = game.players[static_cast<std::size_t>(p)]->totalTimeout();
                if (!total)
                    Log::e(p == 0 ? "game.player1.totalTimeout is NULL" : "game.player2.totalTimeout is NULL");
                else
                    total->setTimeLeft(std::trunc(it->get<double>()));
            }
        }
    }
    // 7
    game.dispatchEventWith(PoolGameEvents::OPPONENT_STATUS, OpponentStatus{true, 0});
}
