/*
 * Enters the room described by params_ and waits for its greeting. joinMatch registers a join
 * handler that saves the rejoin record and a message handler that reads the "welcome", marks the
 * match as started and passes the values on to the waiting callback. Disposal looks at how far
 * this got to decide whether the record stays.
 */
#include "engine/playerio/MatchJoiner.h"

#include "App.h"
#include "Log.h"
#include "data/user/UserDataContext.h"
#include "engine/playerio/PlayerIOConnector.h"
#include "engine/rejoin/AutoRejoinFileManager.h"
#include "global/Config.h"
#include "global/Global.h"
#include "utils/PseudoRandom.h"

MatchJoiner::GameOpener& MatchJoiner::gameOpener() {
    static GameOpener opener;
    return opener;
}

MatchJoiner::MatchJoiner() {
    callback_onMatchRoomJoined = [](const MatchWelcome&) { Log::ee("MatchJoiner: welcome callback called unset"); };
}

void MatchJoiner::openGame(const MatchGameStart& start) {
    if (auto& opener = gameOpener()) opener(start);
    else Log::ee("MatchJoiner: no game screen to open");
}

void MatchJoiner::joinMatch() {
    Log::ii("MatchJoiner: joining $$ type $$ players $$ $$", params_.roomId, params_.matchType, params_.player1_id,
            params_.player2_id);
    // Entering a room leaves the old one anyway, but doing it here means the old room is gone even
    // when the room type lookup below fails.
    leaveCurrentRoom();
    UserJoinData join = UserJoinData::MakeDefault();
    std::uint32_t bonus = 0;
    // With no user data, a negative cueCrr or an id the config doesn't know, the bonus stays 0.
    if (const auto& u = userData(); u && u->cueCrr >= 0) {
        if (auto cue = App::_I_().config->getCueById(static_cast<std::uint32_t>(u->cueCrr))) bonus = cue->time;
    }
    join.add({{"turnTimeBonus", bonus}});
    if (params_.createRoom) {
        auto type = Global::getMatchRoomType(params_.matchType);
        if (!type) {
            onJoinError({-1, "no room type for match type " + std::to_string(params_.matchType)});
            return;
        }
        createJoinRoom(params_.roomId, *type, join, params_.makeRoomInitData(connector().apiUrl()));
    } else {
        joinRoom(params_.roomId, join);
    }
    // Registered after the join call because entering a room clears both handler lists. The joiner
    // stores these handlers itself, so a strong pointer in them would keep it alive.
    std::weak_ptr<RoomConnector> weak = weak_from_this();
    addAnyMessageHandler([weak](const platform::RoomMessage& m) {
        if (auto self = std::static_pointer_cast<MatchJoiner>(weak.lock())) self->onMatchMessage(m);
    });
    const std::int32_t matchType = params_.matchType;
    addRoomJoinHandler([weak, matchType](const std::shared_ptr<platform::IRoomConnection>& c) {
        auto self = std::static_pointer_cast<MatchJoiner>(weak.lock());
        if (!self) return;
        self->savedRoom_ = c->roomId();
        if (auto& rejoin = App::_I_().rejoin) rejoin->save(c->roomId(), matchType);
    });
}

void MatchJoiner::onMatchMessage(const platform::RoomMessage& message) {
    if (message.type != "welcome") return;
    std::string why;
    auto welcome = MatchWelcome::read(message, why);
    if (!welcome) {
        Log::ee("MatchJoiner: welcome dropped: $$", why);
        return;
    }
    markStarted();
    // Set before the callback runs, so a match built there already draws from the room's seed.
    PseudoRandom::HACK_SEED = welcome->seed;
    if (callback_onMatchRoomJoined) {
        // Moved out before the call, so one greeting uses it up and the callback can install
        // another or dispose the joiner while it runs.
        auto cb = std::move(callback_onMatchRoomJoined);
        callback_onMatchRoomJoined = nullptr;
        cb(*welcome);
    } else {
        Log::ee("MatchJoiner: welcome arrived with no callback set");
    }
}

void MatchJoiner::markStarted() {
    // This also ends the delivery in progress: handlers registered after the current one don't
    // receive the greeting.
    clearMessageHandlers();
    holdUnheardMessages();
    welcomed_ = true;
}

void MatchJoiner::dispose(bool removeFromBucket) {
    callback_onMatchRoomJoined = nullptr;
    // The player backs out before the match began: no rejoin is offered into
    // a match that never started. Purges (no bucket removal) keep the record.
    if (removeFromBucket && !welcomed_ && !keepsRecordOnBackOut_ && savedRoom_ && App::_I_().rejoin) {
        auto& rejoin = App::_I_().rejoin;
        // Compared by room name, so a record that has since been saved for another room survives.
        if (auto saved = rejoin->getSaved(); saved && saved->roomname == *savedRoom_) rejoin->clear();
    }
    RoomConnector::dispose(removeFromBucket);
}
