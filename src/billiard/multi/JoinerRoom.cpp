/*
 * Adapts a room connection to the match's room interface. Outgoing messages are rebuilt in the
 * connection's format before sending, and incoming ones are rebuilt in the match's format before
 * the handler sees them. Without a connection the queries answer false and the actions do nothing.
 */
#include "billiard/multi/JoinerRoom.h"

#include "engine/playerio/RoomConnector.h"
#include "platform/multiplayer/RoomMessage.h"

platform::RoomMessage JoinerRoom::toRoomMessage(const MatchRoomMessage& m) {
    platform::RoomMessage r(m.type);
    for (const auto& a : m.args)
        std::visit([&](const auto& v) { r.add(v); }, a);
    return r;
}

MatchRoomMessage JoinerRoom::fromRoomMessage(const platform::RoomMessage& m) {
    MatchRoomMessage r(m.type);
    for (const auto& a : m.args) {
        // The kind is tested before the matching accessor is dereferenced, and it also picks the
        // add overload, so an int stays an int.
        switch (a.kind()) {
            case platform::MessageArg::Kind::Int: r.add(*a.asInt()); break;
            case platform::MessageArg::Kind::Number: r.add(*a.asNumber()); break;
            case platform::MessageArg::Kind::Bool: r.add(*a.asBool()); break;
            case platform::MessageArg::Kind::String: r.add(*a.asString()); break;
        }
    }
    return r;
}

bool JoinerRoom::isConnected() const { return connector_ && !connector_->disposed() && connector_->isConnected(); }

bool JoinerRoom::timeSinceLastPingMoreThan(double seconds) const {
    // False also covers a missing connection, so this answer alone does not show that the room is
    // alive.
    return connector_ && connector_->timeSinceLastPingMoreThan(seconds);
}

void JoinerRoom::sendMessage(const MatchRoomMessage& message) {
    if (connector_) connector_->sendMessage(toRoomMessage(message));
}

IMatchRoom::HandlerId JoinerRoom::addAnyMessageHandler(Handler handler) {
    // The handler is not kept in this case, and 0 is returned in place of an id.
    if (!connector_) return 0;
    // The handler moves into the wrapper, which owns it and converts a message at the time it
    // arrives.
    return connector_->addAnyMessageHandler(
        [h = std::move(handler)](const platform::RoomMessage& m) { h(fromRoomMessage(m)); });
}

void JoinerRoom::removeMessageHandler(HandlerId id) {
    if (connector_) connector_->removeMessageHandler(id);
}

void JoinerRoom::leaveCurrentRoom() {
    if (connector_) connector_->leaveCurrentRoom();
}

bool JoinerRoom::isConnectionSlow() const { return connector_ && connector_->isConnectionSlow(); }
