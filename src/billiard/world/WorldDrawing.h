#pragma once
#include <memory>

#include "platform/anim/FrameClock.h"

class AdvancedAssetManager;

// What a table world is drawn with: the asset manager its pictures come
// from, the layout direction (+1 left to right, -1 right to left) and the
// clock of the balls' animations (the main one when null).
struct WorldDrawing {
    std::shared_ptr<AdvancedAssetManager> assets;
    int orientation = 1;
    platform::FrameClock* clock = nullptr;
};
