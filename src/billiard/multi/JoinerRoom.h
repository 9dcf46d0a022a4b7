#pragma once
#include <memory>

#include "billiard/multi/IMatchRoom.h"

class RoomConnector;
namespace platform {
struct RoomMessage;
}

// The match's room seen through the multiplayer client's room connection
// (the match joiner that welcomed the match): messages are passed through
// with their argument kinds kept.
class JoinerRoom : public IMatchRoom {
public:
    explicit JoinerRoom(std::shared_ptr<RoomConnector> connector) : connector_(std::move(connector)) {}

    static platform::RoomMessage toRoomMessage(const MatchRoomMessage& m);
    static MatchRoomMessage fromRoomMessage(const platform::RoomMessage& m);

    bool isConnected() const override;
    bool timeSinceLastPingMoreThan(double seconds) const override;
    void sendMessage(const MatchRoomMessage& message) override;
    HandlerId addAnyMessageHandler(Handler handler) override;
    void removeMessageHandler(HandlerId id) override;
    void leaveCurrentRoom() override;
    bool isConnectionSlow() const override;

private:
    std::shared_ptr<RoomConnector> connector_;
};
