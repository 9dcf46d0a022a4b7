#pragma once
#include <string>

// The four numbers of the tiling program, sent together as one vec4 (x tile
// count across, y tile count down, z horizontal and w vertical scroll in
// widths and heights of the whole image), and the program itself.
class TiledImageEffect {
public:
    // The vec4 uniform the program reads.
    static constexpr const char* CONSTANTS = "uTiling";
    static const char* fragmentSource();

    double tileX = 1;
    double tileY = 1;
    double offsetX = 0;
    double offsetY = 0;
};
