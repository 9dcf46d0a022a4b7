/*
 * Follows one shot through its hooks: a cushion contact arms the detector, legal balls the cue
 * ball meets afterwards are listed, and a listed ball that drops unlocks. The state is cleared
 * when a local turn starts with the groups taken.
 */
#include "billiard/other/Achievement_PocketBallAfterRailing.h"

#include <algorithm>

Achievement_PocketBallAfterRailing::Achievement_PocketBallAfterRailing(unsigned id,
                                                                       std::function<void(unsigned)> onUnlock,
                                                                       IAchievementGame& game)
    : Achievement(id, std::move(onUnlock), game) {
    hook(hooks().onTurnStarted, [this] {
        if (!counts()) return;
        railingHit_ = false;
        ballsHitAfterRailing_.clear();
        selectedPocket_ = -1;
    });
    hook(hooks().onPocketSelected, [this](int pocket) { selectedPocket_ = pocket; });
    hook(hooks().onCueBallHitRailing, [this] {
        if (counts()) railingHit_ = true;
    });
    hook(hooks().onCueBallHitBall, [this](int ball) {
        // A ball met before the cushion is not listed, unless the cue ball meets it again
        // afterwards.
        if (counts() && railingHit_ && isLegal(ball)) ballsHitAfterRailing_.push_back(ball);
    });
    hook(hooks().onBallPocketed, [this](int ball, int pocket) {
        if (!counts()) return;
        // -1 stands for no called pocket, and then any pocket will do.
        if (selectedPocket_ != -1 && pocket != selectedPocket_) return;
        if (std::find(ballsHitAfterRailing_.begin(), ballsHitAfterRailing_.end(), ball) != ballsHitAfterRailing_.end())
            unlock();
    });
}
