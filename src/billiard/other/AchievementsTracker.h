#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "billiard/other/Achievement.h"

class IAchievementGame;

// Watches a match for the three honors earned by the way one plays, building
// a detector only for each honor the player does not hold yet.
class AchievementsTracker {
public:
    static constexpr unsigned CLEAR_ALL_BALLS = 21;
    static constexpr unsigned POCKET_BALL_AFTER_RAILING = 22;
    static constexpr unsigned MULTIPLE_POCKET_ON_SHOT = 23;

    AchievementsTracker(IAchievementGame& game, const std::vector<unsigned>& alreadyUnlocked);
    void setCallback_OnUnlocked(std::function<void(unsigned)> callback) { callback_ = std::move(callback); }
    const std::vector<std::unique_ptr<Achievement>>& detectors() const { return detectors_; }

private:
    void onUnlocked(unsigned id);
    std::function<void(unsigned)> callback_;
    std::vector<std::unique_ptr<Achievement>> detectors_;
};
