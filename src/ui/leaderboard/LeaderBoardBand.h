#pragma once
#include <string>

#include "platform/text/TextFormat.h"

struct Strings;

// The mark a leaderboard position carries: the three bands of the places up
// to 768 follow the three tournament leagues; below them a row is unmarked.
struct LeaderBoardBand {
    static constexpr int LAST_MARKED = 768;
    // 1, 2 or 3 for the marked bands, 0 for none.
    int band = 0;
    const platform::TextFormat* format = nullptr;
    // The band mark's picture; empty for none.
    std::string mark;
    // The bubble's text in the given strings; empty for none.
    const std::string& explanation(const Strings& s) const;

    // The band of a position: up to 256 (0 and below too) the first, 257 to
    // 512 the second, 513 to 768 the third, beyond that none.
    static LeaderBoardBand of(int position);
};

// The list's geometry that the pinned row and the bubble rely on.
struct LeaderBoardGeometry {
    static constexpr float LIST_WIDTH = 933, LIST_HEIGHT = 535;
    static constexpr float ROW_WIDTH = 933, ROW_HEIGHT = 72, LIST_GAP = 14;
    // The bottom edge of the row of position p in list content units
    // (pages hold consecutive positions from 1).
    static float getMinScrollPositonByIndex(int position) {
        return static_cast<float>(position) * (ROW_HEIGHT + LIST_GAP) - LIST_GAP;
    }
    // The scroll position below which the player's own row lies under the
    // visible part of the list.
    static float pinThreshold(int myPosition) { return getMinScrollPositonByIndex(myPosition) - LIST_HEIGHT; }
    // The top edge of the row of position p in list content units.
    static float rowTop(int position) { return static_cast<float>(position - 1) * (ROW_HEIGHT + LIST_GAP); }
};
