#pragma once
#include <memory>
#include "platform/controls/Button.h"
#include "platform/display/Texture.h"

namespace platform {

class ToggleGroup;

// A button with a selected state: a tap flips it (inside a toggle group a
// tap only selects). Selected skins (`setSelectedSkin`) replace the plain
// ones while selected. Raises "change" when the selection changes.
class ToggleButton : public Button {
public:
    ToggleButton() = default;
    ~ToggleButton() override;
    static std::shared_ptr<ToggleButton> create() { return std::make_shared<ToggleButton>(); }
    std::string kind() const override { return "ToggleButton"; }

    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    void setSelectedSkin(DisplayObjectPtr skin);

    ToggleGroup* toggleGroup() const { return group_.get(); }
    void setToggleGroup(const std::shared_ptr<ToggleGroup>& group);

protected:
    void onTriggered() override;
    void draw() override;

private:
    friend class ToggleGroup;
    void setSelectedQuietly(bool selected);
    bool selected_ = false;
    std::shared_ptr<ToggleGroup> group_;
    DisplayObjectPtr selectedSkin_;
    DisplayObjectPtr plainSkin_;
};

} // namespace platform
