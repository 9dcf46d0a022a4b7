#pragma once
#include "engine/playerio/MatchJoiner.h"

// Waits in the quick-match lobby until it pairs the player, then enters the
// match room the lobby names.
class QuickMatchJoiner : public MatchJoiner {
public:
    using LockStatus = std::function<void(bool)>;

    const char* className() const override { return "QuickMatchJoiner"; }
    // `onMatchLockStatus(true)` once the player can no longer back out,
    // `(false)` when backing out is possible again.
    void findAndJoinQuickMatch(bool isAdeptMode, WelcomeCallback onReady, LockStatus onMatchLockStatus,
                               ErrorCallback onFailure);
    void clearLobbyCallbacks();

protected:
    QuickMatchJoiner() = default;
    friend class RoomConnector;

private:
    void enterLobby();
    void onLobbyMessage(const platform::RoomMessage& message);
    void onQuickMatchRoomMessage(const platform::RoomMessage& message);
    void reportLock(bool locked);

    bool adept_ = false;
    LockStatus onLock_;
    HandlerId matchRoomHandler_ = 0;
};
