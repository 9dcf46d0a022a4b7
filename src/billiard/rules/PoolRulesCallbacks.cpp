/*
 * Fills each hook with a logging default, so the rules can call one that the match has not
 * replaced.
 */
#include "billiard/rules/PoolRulesCallbacks.h"

#include "Log.h"

PoolRulesCallbacks::PoolRulesCallbacks() {
    onMatchOver = [] { Log::d("PoolRulesCallbacks.onMatchOver"); };
    onTurnEnd = [] { Log::d("PoolRulesCallbacks.onTurnEnd"); };
    onTurnStart = [](const std::vector<int>* balls) {
        std::string list = "null";
        if (balls) {
            list = "[";
            // Balls 0 and 8 give "[0,8]", an empty list "[]".
            for (std::size_t i = 0; i < balls->size(); ++i) list += (i ? "," : "") + std::to_string((*balls)[i]);
            list += "]";
        }
        Log::d("PoolRulesCallbacks.onTurnStart", list);
    };
}
