#pragma once
#include <cstdint>

#include <nlohmann/json.hpp>

// The shards of one cue gained in a match, and how many of them are owned now.
struct ShardDataModel {
    std::int32_t cid = 0;
    std::int32_t shardsDelta = 0;
    std::int32_t shardsTotal = 0;

    static ShardDataModel parse(const nlohmann::json& d);
};
