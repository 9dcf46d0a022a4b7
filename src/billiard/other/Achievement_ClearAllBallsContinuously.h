#pragma once
#include "billiard/other/Achievement.h"

// Clearing the table in one visit: at least eight legal balls in a row on the
// local player's turns, the last being the eight ball.
class Achievement_ClearAllBallsContinuously : public Achievement {
public:
    Achievement_ClearAllBallsContinuously(unsigned id, std::function<void(unsigned)> onUnlock, IAchievementGame& game);

private:
    int count_ = 0;
};
