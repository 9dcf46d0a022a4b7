#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/playerio/RoomConnector.h"

// The room connection of one conversation: the chat room of the player and
// one friend, "ChatRoom_" + the smaller id + "_" + the larger, of type
// "Chat". Every message but the base's own is a line: (text, writer's name,
// own-line flag), passed to `callback_onMessage`; a message of another shape
// is ignored.
class ChatRoomJoiner : public RoomConnector {
public:
    using LineHandler = std::function<void(const std::string& text, const std::string& writer, bool isMine)>;

    const char* className() const override { return "ChatRoomJoiner"; }
    static std::string roomId(std::int64_t a, std::int64_t b);

    // Joins (creating when needed) the room of the two players; a failure is only logged.
    void join(std::int64_t ownId, std::int64_t friendId);
    // Sends a line as typed; false when no room connection is open (the line went nowhere).
    bool sendLine(const std::string& text);

    LineHandler callback_onMessage;

protected:
    ChatRoomJoiner() = default;
    friend class RoomConnector;
};
