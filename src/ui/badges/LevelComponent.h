#pragma once
#include <memory>

#include "platform/display/Container.h"
#include "platform/display/Image.h"
#include "ui/component/MyLabel.h"

// The star with the player's level on it. The same in both directions;
// takes no touches.
class LevelComponent : public platform::Container {
public:
    static constexpr float LABEL_BOX_WIDTH = 30;

    explicit LevelComponent(unsigned level);
    static std::shared_ptr<LevelComponent> create(unsigned level) { return std::make_shared<LevelComponent>(level); }
    void updateData(unsigned level);
    unsigned level() const { return level_; }

    const std::shared_ptr<platform::Image>& star() const { return star_; }
    const MyLabelPtr& levelLabel() const { return label_; }

private:
    void layout();
    unsigned level_;
    std::shared_ptr<platform::Image> star_;
    MyLabelPtr label_;
};
