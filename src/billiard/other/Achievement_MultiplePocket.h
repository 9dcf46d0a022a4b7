#pragma once
#include "billiard/other/Achievement.h"

// Two or more legal balls pocketed in one shot with the groups taken.
class Achievement_MultiplePocket : public Achievement {
public:
    Achievement_MultiplePocket(unsigned id, std::function<void(unsigned)> onUnlock, IAchievementGame& game);

private:
    int count_ = 0;
};
