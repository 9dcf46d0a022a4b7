#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/multiplayer/MultiplayerService.h"

class FriendlyMatchJoiner;

// Joins the room of an accepted friendly challenge ("Friendly_" + first id +
// "_" + second id) and opens the game screen once the room greets the player.
// Until then a failed join or a lost room runs the premature-disconnect step;
// after the greeting the match handles disconnects. Friendly matches track no
// honors.
class FriendlyMatchStarter : public std::enable_shared_from_this<FriendlyMatchStarter> {
public:
    using Disconnect = std::function<void(const platform::ServiceError&)>;

    static std::shared_ptr<FriendlyMatchStarter> create() { return std::make_shared<FriendlyMatchStarter>(); }

    void startFriendlyGame(std::int32_t firstUserId, std::int32_t secondUserId, Disconnect onPrematureDisconnect);
    // Leaves the room, disposes the joiner and forgets it.
    void disconnect();

    const std::shared_ptr<FriendlyMatchJoiner>& joiner() const { return joiner_; }

private:
    std::shared_ptr<FriendlyMatchJoiner> joiner_;
};
