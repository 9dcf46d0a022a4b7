#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/controls/ToggleSwitch.h"
#include "ui/component/BaseSettingsRow.h"

// A settings row with an on/off switch (no texts on it) at the trailing
// edge; every change calls back with the new state.
class ToggleRow : public BaseSettingsRow {
public:
    ToggleRow(const std::string& txt, bool isOn, std::function<void(bool)> toggleCallback);
    const std::shared_ptr<platform::ToggleSwitch>& toggle() const { return toggle_; }
    void dispose() override;

private:
    std::shared_ptr<platform::ToggleSwitch> toggle_;
    platform::ListenerHandle change_ = 0;
};
