#pragma once
#include <memory>

// What a running match asks of the room messenger of an online match: the
// messages it sends itself and the watch on the room connection. The
// messenger also drives the match (phase, pocket call, snapshots) through
// the match's public operations.
class IRemoteMessenger {
public:
    virtual ~IRemoteMessenger() = default;
    virtual void sendWorldUpdate() = 0;
    virtual void sendOutOfTime() = 0;
    virtual void sendChat(int phraseId) = 0;
    virtual void sendSurrender() = 0;
    virtual void send_SetSpin(double x, double y) = 0;
    // The aiming recording stops following any controller.
    virtual void stopReportingControls() = 0;
    virtual bool isConnected() const = 0;
    virtual bool timeSinceLastPingMoreThan(double seconds) const = 0;
    virtual void leaveCurrentRoom() = 0;
    // Leaves the room and drops every handler.
    virtual void dispose() = 0;
};
