#pragma once
#include "billiard/CallbackList.h"

// The match's hook lists, through which the honors tracker follows play.
struct GameplayCallbacks {
    CallbackList<int> onPocketSelected;           // pocket index
    CallbackList<int, int> onBallPocketed;         // ball index, pocket index
    CallbackList<> onCueBallHitRailing;
    CallbackList<> onTurnStarted;
    CallbackList<> onShotEnded;
    CallbackList<int> onCueBallHitBall;            // ball index
};
