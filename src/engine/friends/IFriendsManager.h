#pragma once

// The friends service as the application core uses it.
class IFriendsManager {
public:
    virtual ~IFriendsManager() = default;
    // Marks the service offline and leaves the frame clock; nothing when already offline.
    virtual void goOffline() = 0;
    // Drops every per-user state; the service stays usable after the next login.
    virtual void purge() = 0;
};
