#pragma once
#include <vector>

#include <nlohmann/json.hpp>

// The facts of one shot that a referee needs: the balls pocketed with their
// pockets in the order they dropped, the first ball the cue ball touched and
// the cushion contacts after that first touch.
class PoolShotReport {
public:
    // The report's own lists, not copies.
    const std::vector<int>& ballsPocketed() const { return ballsPocketed_; }
    const std::vector<int>& pocketsOfBalls() const { return pockets_; }
    int railingHitsAfterFirstContact() const { return railingHits_; }
    int firstContact() const { return firstContact_; }

    void onBallPocketed(int ballIndex, int pocketIndex);
    // Counts only once a first contact is in the report; any ball counts.
    void onBallHitRailing(int ballIndex);
    // Keeps the first index of the shot.
    void onCueBallHitBall(int ballIndex);
    void clear();

    // {"bpoc": [...], "ppoc": [...], "rail": n, "con1": i}
    nlohmann::json toSerializable() const;

private:
    std::vector<int> ballsPocketed_;
    std::vector<int> pockets_;
    int railingHits_ = 0;
    int firstContact_ = -1;
};
