#pragma once
#include <cstdint>
#include <memory>

#include "platform/display/Rectangle.h"
#include "ui/tournament/UserBadgeData.h"

class TournamentCouple;

// One match slot of the bracket: round `roundIndex` (from 0, the first
// round), slot `index` within it. Its winner goes to `destination`, the slot
// (roundIndex + 1, index / 2): an even index feeds the left seat there, an odd
// one the right seat. The final has no destination.
struct PairData {
    static constexpr int MATCH_STATUS_NOT_STARTED = 1;
    static constexpr int MATCH_STATUS_IN_PROGRESS = 2;
    static constexpr int MATCH_STATUS_OVER = 3;

    int roundIndex = 0;
    int index = 0;
    int status = 0;  // 0 until the first bracket data
    std::int32_t matchID = 0;
    PairData* destination = nullptr;  // owned by the same list
    bool destinationIsRightBadge = false;
    UserBadgeData u1;  // left seat
    UserBadgeData u2;  // right seat

    bool isOver() const { return status == MATCH_STATUS_OVER; }
    bool areBothPlayersValid() const { return !u1.isUnset && !u1.isInvalid && !u2.isUnset && !u2.isInvalid; }

    // The bracket view's layout of this slot (the model never reads them).
    double x = 0;
    double y = 0;
    platform::Rectangle themBounds;
    bool visibility = false;
    // The pooled drawing the slot holds while it is in view; the pool owns it.
    std::weak_ptr<TournamentCouple> drawing;

    // The list the slot belongs to (PairDataList).
    PairData* next = nullptr;
    PairData* prev = nullptr;
};
