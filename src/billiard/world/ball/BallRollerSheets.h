#pragma once
#include <memory>
#include <vector>

#include "billiard/world/ball/BallRollerFilter.h"
#include "billiard/world/ball/BallRollerSheet.h"
#include "platform/display/Container.h"

// The roller sheets of one world, one per ball picture with room to spare;
// each new sheet's updater joins the rollers layer ahead of the rollers.
class BallRollerSheets {
public:
    explicit BallRollerSheets(std::shared_ptr<platform::Container> rollers) : rollers_(std::move(rollers)) {}
    std::unique_ptr<BallRollerFilter> filterFor(const platform::TexturePtr& picture);
    const std::vector<std::shared_ptr<BallRollerSheet>>& sheets() const { return sheets_; }

private:
    std::shared_ptr<platform::Container> rollers_;
    std::vector<std::shared_ptr<BallRollerSheet>> sheets_;
};
