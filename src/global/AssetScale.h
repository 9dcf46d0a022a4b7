#pragma once
#include <string>

// One row of the asset-density table.
struct AssetScale {
    int screenHeight;  // the largest stage height in pixels the row serves (2147483647: any)
    std::string folder; // the density folder under Const::ASSETS_ROOT
    double scale;       // the texture scale the row stands for
};
