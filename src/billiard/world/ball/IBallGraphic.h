#pragma once
#include "billiard/world/ball/IBallDrawing.h"

// A ball drawing of either quality, as the ball feeds it each frame:
// rotation, light, radius, update, position, opacity and visibility.
using IBallGraphic = IBallDrawing;
