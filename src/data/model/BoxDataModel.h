#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/model/ShardDataModel.h"

// A reward box: cue shards and gold. A box whose answer carries no shard list
// has none at all, which is not the same as an empty list.
struct BoxDataModel {
    std::optional<std::vector<ShardDataModel>> shards;
    std::int32_t goldDelta = 0;

    static BoxDataModel parse(const nlohmann::json& d);
};
