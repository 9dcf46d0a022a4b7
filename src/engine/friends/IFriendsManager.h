#pragma once

// The friends service as the application core uses it.
class IFriendsManager {
public:
    virtual ~IFriendsManager() = default;
    // Drops every per-user state; the service stays usable after the next login.
    virtual void purge() = 0;
};
