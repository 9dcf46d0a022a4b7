#pragma once
#include <vector>

#include "global/AssetScale.h"

// Global constants of the interface and the packaged assets.
class Const {
public:
    static constexpr int WORLD_GRAPHICS_H = 720;
    static constexpr const char* ASSETS_ROOT = "assets";
    static const std::vector<AssetScale>& ASSETS_CONF();
    // The first row serving a stage of that height, or the last row.
    static const AssetScale& assetScaleFor(double stageHeightPixels);
    // The game screen's top bar: the whole part of 105 times the draw scale, in pixels.
    static int TOOLBAR_HEIGHT();
};
