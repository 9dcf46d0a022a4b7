#pragma once
#include "engine/playerio/MatchJoiner.h"

// Enters the room of an accepted friendly challenge; both players' clients
// pass the two ids in the same order.
class FriendlyMatchJoiner : public MatchJoiner {
public:
    const char* className() const override { return "FriendlyMatchJoiner"; }
    void joinFriendlyGameRoom(std::int32_t player1_id, std::int32_t player2_id, WelcomeCallback onReady,
                              ErrorCallback onFailure);
    // Opens the game screen for the greeted match; friendly matches track no honors.
    void openFriendlyGame(const MatchWelcome& welcome);

protected:
    FriendlyMatchJoiner() = default;
    friend class RoomConnector;
};
