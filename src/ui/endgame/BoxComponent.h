#pragma once
#include <memory>

#include "platform/display/Container.h"
#include "platform/display/Image.h"

// The reward box and its lid, laid out in a frame of the design area's size
// with the box at the frame's centre.
class BoxComponent : public platform::Container {
public:
    static constexpr float LID_OVERLAP = 54;
    static constexpr int LID_SHAKES = 5;
    static constexpr double SHAKE_TIME = 0.1;
    static constexpr double FLY_TIME = 0.7;

    BoxComponent();
    static std::shared_ptr<BoxComponent> create() { return std::make_shared<BoxComponent>(); }
    // Shakes the lid, then sends it off over the top-left. Once only.
    void openTheBox();
    bool opened() const { return opened_; }
    void dispose() override;

    const std::shared_ptr<platform::Image>& box() const { return box_; }
    const std::shared_ptr<platform::Image>& lid() const { return lid_; }

private:
    void flyOff();
    std::shared_ptr<platform::Image> box_, lid_;
    bool opened_ = false;
};
using BoxComponentPtr = std::shared_ptr<BoxComponent>;
