#pragma once
#include "platform/display/DisplayObject.h"
#include "ui/component/BaseSettingsRow.h"

// Puts a row's control 14 in from the row's trailing edge, centred down the row.
void placeAtTrailingEdge(BaseSettingsRow& row, platform::DisplayObject& control);
