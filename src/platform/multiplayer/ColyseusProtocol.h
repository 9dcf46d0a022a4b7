#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/multiplayer/RoomMessage.h"

namespace platform::colyseus {

// Frame codes of the room engine's WebSocket protocol (docs/multiplayer.md).
enum Code : std::uint8_t {
    JOIN_ROOM = 10,
    ERROR = 11,
    LEAVE_ROOM = 12,
    ROOM_DATA = 13,
    ROOM_STATE = 14,
    ROOM_STATE_PATCH = 15,
    ROOM_DATA_BYTES = 17,
};

// Limits past which a frame is unreadable as a whole.
inline constexpr std::size_t MAX_FRAME_BYTES = 4u << 20;
inline constexpr std::size_t MAX_STRING_BYTES = 1u << 20;
inline constexpr std::size_t MAX_ARGS = 64;
inline constexpr std::size_t MAX_TYPE_BYTES = 256;

// One frame from the service, read and checked.
struct Frame {
    enum class Kind { JoinRoom, Error, RoomData, Ignored, Invalid };
    Kind kind = Kind::Invalid;
    std::string reconnectionToken;  // JoinRoom
    std::string serializerId;       // JoinRoom
    int errorCode = 0;              // Error
    std::string text;               // Error: the service's text; Invalid: why (never the bytes)
    RoomMessage message;            // RoomData
};

Frame decodeFrame(std::string_view bytes);

// Client frames.
std::string encodeJoinAck();
std::string encodeLeave();
std::string encodeRoomData(const RoomMessage& message);

// The same body as the service sends it (type then argument array): used by
// tests and benchmarks that stand in for the service.
std::string encodeServerRoomData(const RoomMessage& message);
std::string encodeServerJoin(const std::string& reconnectionToken, const std::string& serializerId);
std::string encodeServerError(int code, const std::string& text);

} // namespace platform::colyseus
