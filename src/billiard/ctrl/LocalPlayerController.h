#pragma once
#include "billiard/ctrl/PlayerController.h"
#include "platform/events/LifeToken.h"

class ILocalControlSource;
class PlayerControlEventDispatcher;

// The controller of a player on this device: aimed and dragged through the
// match's touch layer, powered and shot through the HUD's control channel.
class LocalPlayerController : public PlayerController {
public:
    explicit LocalPlayerController(ILocalControlSource& source) : source_(source) {}

protected:
    void onEnabled() override;

private:
    ILocalControlSource& source_;
    PlayerControlEventDispatcher* listenedChannel_ = nullptr;
    // The channel outlives no match; the token keeps its listeners quiet
    // should this controller go first.
    platform::LifeToken life_;
};
