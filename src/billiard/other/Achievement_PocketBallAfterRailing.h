#pragma once
#include <vector>

#include "billiard/other/Achievement.h"

// Pocketing a ball after a cushion: in one shot with the groups taken, the
// cue ball meets a cushion, then a legal ball, and that ball drops (into the
// called pocket when one was called).
class Achievement_PocketBallAfterRailing : public Achievement {
public:
    Achievement_PocketBallAfterRailing(unsigned id, std::function<void(unsigned)> onUnlock, IAchievementGame& game);

private:
    bool counts() const { return isLocalTurn() && !isTableOpen(); }
    bool railingHit_ = false;
    int selectedPocket_ = -1;
    std::vector<int> ballsHitAfterRailing_;
};
