#pragma once
#include "platform/display/TouchPhase.h"

// One touch as the touch layer reads it: its phase and its point on the stage.
struct TouchInput {
    platform::TouchPhase phase = platform::TouchPhase::Began;
    double stageX = 0;
    double stageY = 0;
};
