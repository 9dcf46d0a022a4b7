#pragma once
#include <memory>

#include "platform/display/Container.h"
#include "ui/hud/aiming/PowerBar.h"

// The plain holder of the power bar, which the HUD moves, rotates and mirrors.
class PowerBarContainer : public platform::Container {
public:
    PowerBarContainer();
    static std::shared_ptr<PowerBarContainer> create() { return std::make_shared<PowerBarContainer>(); }

    std::shared_ptr<PowerBar> cuePowerBar;
};
