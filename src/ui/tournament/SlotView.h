#pragma once
#include "platform/display/Rectangle.h"

struct PairData;
class TournamentCouple;

// Where the bracket board puts one slot: its centre on the board, its bounds
// (375 by 165 round the centre), how much of it the view shows (0 to 1),
// the pooled drawing it holds while in view, and the same record of the
// slot its winner goes to.
struct SlotView {
    PairData* pair = nullptr;
    float x = 0;
    float y = 0;
    platform::Rectangle bounds;
    float visibility = 0;
    TournamentCouple* drawing = nullptr;
    SlotView* destination = nullptr;
};
