/*
 * The first unlock() sets the flag, removes the hooks and only then reports the id, so a detector
 * reports once at most.
 */
#include "billiard/other/Achievement.h"

#include "billiard/other/IAchievementGame.h"
#include "billiard/rules/IRules.h"

Achievement::~Achievement() { unhookAll(); }

void Achievement::unlock() {
    if (unlocked_) return;
    unlocked_ = true;
    unhookAll();
    if (onUnlock_) onUnlock_(id_);
}

void Achievement::unhookAll() {
    // The list is moved out first, so a remover that leads back here finds nothing to remove
    // twice.
    auto removers = std::move(removers_);
    removers_.clear();
    for (auto& r : removers) r();
}

bool Achievement::isLocalTurn() const { return game_.isLocalTurn(); }
bool Achievement::isTableOpen() const { return game_.gameRules().isTableOpen(); }
bool Achievement::isLegal(int ballIndex) const { return game_.gameRules().isBallLegalTarget(ballIndex); }
GameplayCallbacks& Achievement::hooks() { return game_.gameplayCallbacks(); }
