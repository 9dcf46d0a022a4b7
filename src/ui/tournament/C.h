#pragma once

// The bracket board's layout constants, in design units.
class C {
public:
    static constexpr double PAIRS_SPACING_X = 360;  // between slots of a row
    static constexpr double PAIRS_SPACING_Y = 300;  // between rows
    static constexpr double PAIRS_SPACING_X_EXTRA = 40;  // after every second slot
    static constexpr double PAIRS_SPACING_Y_BREAKTIME = 160;  // the gap that opens for the break band
    static constexpr double BREAKTIME_FLOATY_HEIGHT = 80;
    static constexpr double PAIR_BOUNDS_W = 375;
    static constexpr double PAIR_BOUNDS_H = 165;
    static constexpr double USER_BADGE_W = 111;
    static constexpr double USER_BADGE_H = 165;
    static constexpr double USER_BADGE_OFFSET_X = 86;  // from a slot's centre to the point under a seat
    static constexpr double PAIR_ARROW_BEGIN_Y = -82.5;  // the middle of a slot's top edge
    static constexpr double PAIR_ARROW_END_Y = 82.5;  // the destination's bottom edge
    static constexpr double LABEL_OFFSET_ROUND_NUM = -(82.5 + 44);
    static constexpr double LABEL_OFFSET_ROUND_XXP = -(82.5 + 22);
    static constexpr double LABEL_OFFSET_ROUND_NUM_FINAL = -(82.5 + 64);
    static constexpr double LABEL_OFFSET_ROUND_XXP_FINAL = -(82.5 + 30);

    // The drawing of one slot and of one seat in it.
    static constexpr float COUPLE_W = 275;
    static constexpr float COUPLE_H = 165;
    static constexpr float PARTICIPANT_W = 111;
    static constexpr float PARTICIPANT_H = 150;
    static constexpr float PARTICIPANT_BG_H = 126;
};
