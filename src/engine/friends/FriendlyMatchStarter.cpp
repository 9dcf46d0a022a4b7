/*
 * Handles one friendly join at a time: joiner_ is set from the start of a join until the room's
 * greeting, when the joiner is released to the match, or until disconnect() drops it.
 */
#include "engine/friends/FriendlyMatchStarter.h"

#include "Log.h"
#include "engine/playerio/FriendlyMatchJoiner.h"
#include "engine/playerio/RoomConnector.h"

void FriendlyMatchStarter::startFriendlyGame(std::int32_t firstUserId, std::int32_t secondUserId,
                                             Disconnect onPrematureDisconnect) {
    disconnect();
    joiner_ = RoomConnector::create<FriendlyMatchJoiner>();
    // The joiner holds these callbacks and this object holds the joiner, so strong pointers would
    // form a cycle. The starter must itself be owned by a shared_ptr, or the weak pointer is empty
    // and the callbacks do nothing.
    std::weak_ptr<FriendlyMatchStarter> weak = weak_from_this();
    std::weak_ptr<FriendlyMatchJoiner> weakJoiner = joiner_;
    auto premature = [weak, onPrematureDisconnect](const platform::ServiceError& e) {
        auto self = weak.lock();
        if (!self) return;
        if (onPrematureDisconnect) onPrematureDisconnect(e);
    };
    joiner_->callback_onDisconnected = premature;
    joiner_->joinFriendlyGameRoom(
        firstUserId, secondUserId,
        [weak, weakJoiner](const MatchWelcome& welcome) {
            auto self = weak.lock();
            auto joiner = weakJoiner.lock();
            // A greeting from a joiner that has since been replaced or dropped is ignored.
            if (!self || !joiner || joiner != self->joiner_) return;
            // From the greeting on the match handles the room's disconnects.
            joiner->callback_onDisconnected = nullptr;
            joiner->callback_onFailure = nullptr;
            self->joiner_ = nullptr;
            joiner->openFriendlyGame(welcome);
        },
        premature);
}

void FriendlyMatchStarter::disconnect() {
    if (!joiner_) return;
    auto joiner = std::move(joiner_);
    joiner_ = nullptr;
    // Cleared before leaving, so that a deliberate exit is not reported as a premature disconnect.
    joiner->callback_onDisconnected = nullptr;
    joiner->callback_onFailure = nullptr;
    joiner->leaveCurrentRoom();
    joiner->dispose();
}
