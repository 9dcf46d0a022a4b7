/*
 * Ties a conversation to its room: join() opens the room and turns its messages into
 * `callback_onMessage` calls, and sendLine() sends text while connected.
 */
#include "ui/chat/ChatRoomJoiner.h"

#include <algorithm>

#include "App.h"
#include "Log.h"
#include "data/user/UserDataContext.h"

// Ordering the ids gives both players the same room: (42, 7) and (7, 42) both yield
// "ChatRoom_7_42".
std::string ChatRoomJoiner::roomId(std::int64_t a, std::int64_t b) {
    return "ChatRoom_" + std::to_string(std::min(a, b)) + "_" + std::to_string(std::max(a, b));
}

void ChatRoomJoiner::join(std::int64_t ownId, std::int64_t friendId) {
    callback_onFailure = [](const platform::ServiceError& e) { Log::d("chat room join failed:", e.message); };
    // Returning here leaves the room unjoined.
    if (!App::hasInstance() || !App::_I_().playerio || !App::_I_().user || !App::_I_().user->userData()) {
        Log::d("chat room: no multiplayer connection to join with");
        return;
    }
    nlohmann::json roomData = {{"u1", ownId}, {"u2", friendId}};
    createJoinRoom(roomId(ownId, friendId), "Chat", UserJoinData::MakeDefault(), roomData);
    std::weak_ptr<RoomConnector> life = weak_from_this();
    addAnyMessageHandler([this, life](const platform::RoomMessage& m) {
        // The handler may run after the joiner is gone, so the weak pointer is tested before
        // disposed().
        if (life.expired() || disposed()) return;
        const std::string* text = m.getString(0);
        const std::string* writer = m.getString(1);
        const auto mine = m.getBoolean(2);
        if (!text || !writer || !mine) {
            Log::d("chat room: a message of another shape dropped:", m.type);
            return;
        }
        if (callback_onMessage) callback_onMessage(*text, *writer, *mine);
    });
}

bool ChatRoomJoiner::sendLine(const std::string& text) {
    // True means the line was handed to an open connection, not that it arrived.
    if (disposed() || !isConnected()) return false;
    sendMessage("chat", text);
    return true;
}
