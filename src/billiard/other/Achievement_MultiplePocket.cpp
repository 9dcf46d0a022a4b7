/*
 * Counts legal balls dropped on local turns once the groups are taken, and unlocks on the second;
 * each such turn starts again from zero.
 */
#include "billiard/other/Achievement_MultiplePocket.h"

Achievement_MultiplePocket::Achievement_MultiplePocket(unsigned id, std::function<void(unsigned)> onUnlock,
                                                       IAchievementGame& game)
    : Achievement(id, std::move(onUnlock), game) {
    hook(hooks().onTurnStarted, [this] {
        if (isLocalTurn() && !isTableOpen()) count_ = 0;
    });
    hook(hooks().onBallPocketed, [this](int ball, int) {
        if (!isLocalTurn() || isTableOpen() || !isLegal(ball)) return;
        if (++count_ > 1) unlock();
    });
}
