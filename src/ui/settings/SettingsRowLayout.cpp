/*
 * Measures a control, then sets its position from the row's size and the reading direction.
 */
#include "ui/settings/SettingsRowLayout.h"

#include <cmath>

#include "platform/controls/Control.h"
#include "ui/component/UIImages.h"

void placeAtTrailingEdge(BaseSettingsRow& row, platform::DisplayObject& control) {
    if (auto* c = dynamic_cast<platform::Control*>(&control)) c->validate();
    const bool rtl = uiDirection().orientation < 0;
    const float w = control.width(), h = control.height();
    // In a row 600 wide, a control 100 wide lands at 486, or at 14 right-to-left.
    const float x = rtl ? 14 : row.width() - 14 - w;
    control.setPosition(std::floor(x), std::floor((row.height() - h) / 2));
}
