#pragma once
#include <memory>
#include "platform/controls/ToggleButton.h"

namespace platform {

// A radio button: an icon for each selection state with the label beside it
// (after the icon in reading order: to its right, or to its left when the
// icon sits on the right). Belongs to a toggle group, which makes it
// exclusive; a tap selects it and never clears it.
class Radio : public ToggleButton {
public:
    Radio() = default;
    static std::shared_ptr<Radio> create() { return std::make_shared<Radio>(); }
    std::string kind() const override { return "Radio"; }

    void setIcons(DisplayObjectPtr unselected, DisplayObjectPtr selected);
    void setIconOnRight(bool right) { iconRight_ = right, invalidate(); }
    void setGap(float gap) { gap_ = gap, invalidate(); }

protected:
    void onTriggered() override;
    void draw() override;

private:
    DisplayObjectPtr icons_[2];
    bool iconRight_ = false;
    float gap_ = 10;
};

} // namespace platform
