/*
 * Builds the detectors once, in the constructor, and funnels their unlocks through one method that
 * logs the id and passes it to the owner's callback.
 */
#include "billiard/other/AchievementsTracker.h"

#include <algorithm>

#include "Log.h"
#include "billiard/other/Achievement_ClearAllBallsContinuously.h"
#include "billiard/other/Achievement_MultiplePocket.h"
#include "billiard/other/Achievement_PocketBallAfterRailing.h"

AchievementsTracker::AchievementsTracker(IAchievementGame& game, const std::vector<unsigned>& alreadyUnlocked) {
    auto held = [&](unsigned id) {
        return std::find(alreadyUnlocked.begin(), alreadyUnlocked.end(), id) != alreadyUnlocked.end();
    };
    // The detectors keep a pointer to this tracker, so it must stay where it is while they live.
    auto cb = [this](unsigned id) { onUnlocked(id); };
    if (!held(CLEAR_ALL_BALLS))
        detectors_.push_back(std::make_unique<Achievement_ClearAllBallsContinuously>(CLEAR_ALL_BALLS, cb, game));
    if (!held(POCKET_BALL_AFTER_RAILING))
        detectors_.push_back(std::make_unique<Achievement_PocketBallAfterRailing>(POCKET_BALL_AFTER_RAILING, cb, game));
    if (!held(MULTIPLE_POCKET_ON_SHOT))
        detectors_.push_back(std::make_unique<Achievement_MultiplePocket>(MULTIPLE_POCKET_ON_SHOT, cb, game));
}

void AchievementsTracker::onUnlocked(unsigned id) {
    Log::i("ACHIEVEMENT UNLOCKED: " + std::to_string(id));
    // Looked up at the moment of unlocking, so the owner may set it after construction; without
    // one the unlock is only logged.
    if (callback_) callback_(id);
}
