/*
 * Picks the asset row for a stage height and scales the toolbar.
 */
#include "global/Const.h"

#include <cmath>

#include "App.h"

const std::vector<AssetScale>& Const::ASSETS_CONF() {
    // Rows must rise in height, as the first that fits is taken: 720 gives "/m/", 721 gives
    // "/xh/".
    static const std::vector<AssetScale> rows{{720, "/m/", 1}, {2147483647, "/xh/", 2}};
    return rows;
}

const AssetScale& Const::assetScaleFor(double stageHeightPixels) {
    for (const auto& row : ASSETS_CONF()) {
        if (row.screenHeight >= stageHeightPixels) return row;
    }
    return ASSETS_CONF().back();
}

int Const::TOOLBAR_HEIGHT() { return static_cast<int>(std::floor(105 * App::DRAW_SCALE_FACTOR())); }
