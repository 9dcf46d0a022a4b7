#pragma once

struct GameplayCallbacks;
class IRules;

// What an honor detector watches of its match.
class IAchievementGame {
public:
    virtual ~IAchievementGame() = default;
    virtual GameplayCallbacks& gameplayCallbacks() = 0;
    // The controller of the player on turn belongs to this device.
    virtual bool isLocalTurn() const = 0;
    virtual const IRules& gameRules() const = 0;
};
