/*
 * Collects the facts of one shot as its events arrive; clear() readies the report for another
 * shot.
 */
#include "billiard/PoolShotReport.h"

void PoolShotReport::onBallPocketed(int ballIndex, int pocketIndex) {
    ballsPocketed_.push_back(ballIndex);
    pockets_.push_back(pocketIndex);
}

void PoolShotReport::onBallHitRailing(int) {
    // Order matters: a cushion hit before the first contact is not counted, one after it is.
    if (firstContact_ > -1) ++railingHits_;
}

void PoolShotReport::onCueBallHitBall(int ballIndex) {
    if (firstContact_ < 0) firstContact_ = ballIndex;
}

void PoolShotReport::clear() {
    ballsPocketed_.clear();
    pockets_.clear();
    railingHits_ = 0;
    firstContact_ = -1;
}

nlohmann::json PoolShotReport::toSerializable() const {
    return {{"bpoc", ballsPocketed_}, {"ppoc", pockets_}, {"rail", railingHits_}, {"con1", firstContact_}};
}
