/*
 * Counts legal balls pocketed on local turns; the count carries over between local turns and drops
 * to zero when the other side's turn starts.
 */
#include "billiard/other/Achievement_ClearAllBallsContinuously.h"

Achievement_ClearAllBallsContinuously::Achievement_ClearAllBallsContinuously(unsigned id,
                                                                             std::function<void(unsigned)> onUnlock,
                                                                             IAchievementGame& game)
    : Achievement(id, std::move(onUnlock), game) {
    hook(hooks().onTurnStarted, [this] {
        if (!isLocalTurn()) count_ = 0;
    });
    hook(hooks().onBallPocketed, [this](int ball, int) {
        if (!isLocalTurn() || !isLegal(ball)) return;
        ++count_;
        // The eight as seventh ball does not unlock; as eighth it does.
        if (count_ >= 8 && ball == 8) unlock();
    });
}
