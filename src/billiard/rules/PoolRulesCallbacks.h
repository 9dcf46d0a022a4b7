#pragma once
#include <functional>
#include <vector>

// How the rules drive the match. Each hook defaults to one that only writes
// its arguments to the debug output.
struct PoolRulesCallbacks {
    PoolRulesCallbacks();
    std::function<void()> onMatchOver;
    std::function<void()> onTurnEnd;
    // The balls the match must put back on the table; null (nullptr) for no list.
    std::function<void(const std::vector<int>* ballsToSpot)> onTurnStart;
};
