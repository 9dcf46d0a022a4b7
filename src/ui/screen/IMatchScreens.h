#pragma once

// What a match asks of the screen stack.
class IMatchScreens {
public:
    virtual ~IMatchScreens() = default;
    // Leaves the current screen for the one below it in history.
    virtual void goBack() = 0;
    // Opens the disconnect screen, which offers to rejoin.
    virtual void openDisconnected() = 0;
};
