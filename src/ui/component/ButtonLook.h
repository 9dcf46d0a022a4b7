#pragma once
#include "platform/controls/Button.h"

// Turns a button on or off; one that cannot be pressed now is dimmed, for
// buttons whose pictures have no disabled state of their own.
inline void setButtonOn(platform::Button& button, bool on) {
    button.setEnabled(on);
    button.setAlpha(on ? 1.f : 0.45f);
}
