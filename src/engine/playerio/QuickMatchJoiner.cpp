/*
 * Moves one connector from the lobby to a match room and, if needed, back again. The lobby's
 * "opponentFound" fills params_ and starts joinMatch, which leaves the lobby. In the match room
 * "retry" leads back to the lobby and "matchLocked" confirms the lock, while the greeting is left
 * to MatchJoiner. The lock callback follows these moves.
 */
#include "engine/playerio/QuickMatchJoiner.h"

#include "App.h"
#include "Log.h"
#include "engine/rejoin/AutoRejoinFileManager.h"
#include "global/Global.h"

void QuickMatchJoiner::findAndJoinQuickMatch(bool isAdeptMode, WelcomeCallback onReady, LockStatus onMatchLockStatus,
                                             ErrorCallback onFailure) {
    adept_ = isAdeptMode;
    callback_onMatchRoomJoined = std::move(onReady);
    onLock_ = std::move(onMatchLockStatus);
    callback_onFailure = std::move(onFailure);
    enterLobby();
}

void QuickMatchJoiner::clearLobbyCallbacks() {
    callback_onFailure = nullptr;
    onLock_ = nullptr;
}

void QuickMatchJoiner::reportLock(bool locked) {
    if (onLock_) {
        // A copy is called, since the callback may run clearLobbyCallbacks and would otherwise
        // destroy itself while running.
        auto cb = onLock_;
        cb(locked);
    }
}

void QuickMatchJoiner::enterLobby() {
    createJoinRoom(Global::getRoomId_Lobby(adept_), Global::ROOM_TYPE_QUICK_LOBBY, UserJoinData::MakeDefault());
    clearMessageHandlers();
    std::weak_ptr<RoomConnector> weak = weak_from_this();
    addAnyMessageHandler([weak](const platform::RoomMessage& m) {
        if (auto self = std::static_pointer_cast<QuickMatchJoiner>(weak.lock())) self->onLobbyMessage(m);
    });
}

void QuickMatchJoiner::onLobbyMessage(const platform::RoomMessage& message) {
    if (message.type != "opponentFound") {
        Log::ii("QuickMatchJoiner: unhandled lobby message $$", message.type);
        return;
    }
    const std::string* roomId = message.getString(0);
    auto p1 = message.getInt(1);
    auto p2 = message.getInt(2);
    // The ids only have to be present as integers; their values aren't checked here.
    if (!roomId || roomId->empty() || roomId->size() > 256 || !p1 || !p2) {
        Log::ee("QuickMatchJoiner: opponentFound dropped: unreadable arguments");
        return;
    }
    auto self = shared_from_this();  // joinMatch drops the handler that runs now
    // Reported before the lobby is left, so the screen can block backing out before the room
    // changes.
    reportLock(true);
    params_ = MatchJoinParams{};
    params_.createRoom = true;
    params_.roomId = *roomId;
    params_.player1_id = *p1;
    params_.player2_id = *p2;
    params_.matchType = adept_ ? 4 : 1;
    joinMatch();
    // Has to follow joinMatch, which empties the handler list. Being second, this handler runs
    // after MatchJoiner's, which ends the delivery once it has read a greeting.
    std::weak_ptr<RoomConnector> weak = weak_from_this();
    matchRoomHandler_ = addAnyMessageHandler([weak](const platform::RoomMessage& m) {
        if (auto s = std::static_pointer_cast<QuickMatchJoiner>(weak.lock())) s->onQuickMatchRoomMessage(m);
    });
}

void QuickMatchJoiner::onQuickMatchRoomMessage(const platform::RoomMessage& message) {
    if (message.type == "retry") {
        removeMessageHandler(matchRoomHandler_);
        // The match this record names will never be played.
        if (auto& rejoin = App::_I_().rejoin) {
            // params_ still names the abandoned room here, so a record saved for a different match
            // is kept.
            if (auto saved = rejoin->getSaved(); saved && saved->roomname == params_.roomId) rejoin->clear();
        }
        leaveCurrentRoom();
        enterLobby();
        // Comes after the lobby has been requested again, when backing out concerns the lobby and
        // no longer the match.
        reportLock(false);
    } else if (message.type == "matchLocked") {
        removeMessageHandler(matchRoomHandler_);
        reportLock(true);
    } else if (message.type != "welcome") {
        Log::ii("QuickMatchJoiner: unhandled match-room message $$", message.type);
    }
}
