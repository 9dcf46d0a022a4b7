#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/controls/ToggleGroup.h"
#include "ui/component/BaseSettingsRow.h"
#include "ui/component/MyRadio.h"

// A settings row with the vertical and horizontal radios, 29 apart, at the
// trailing edge; every change calls back with 0 (vertical) or 1 (horizontal).
class RadioRow : public BaseSettingsRow {
public:
    static constexpr float RADIO_GAP = 29;
    RadioRow(const std::string& txt, int orientation, std::function<void(int)> toggleCallback);
    // A radio leaving its group moves the selection: the callback must not hear that.
    ~RadioRow() override;
    const std::shared_ptr<MyRadio>& verticalRadio() const { return vertical_; }
    const std::shared_ptr<MyRadio>& horizontalRadio() const { return horizontal_; }
    const std::shared_ptr<platform::ToggleGroup>& group() const { return group_; }
    void dispose() override;

private:
    std::shared_ptr<platform::Container> radios_;
    std::shared_ptr<MyRadio> vertical_, horizontal_;
    std::shared_ptr<platform::ToggleGroup> group_;
    platform::ListenerHandle change_ = 0;
};
