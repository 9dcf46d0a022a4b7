/*
 * Reads one shard gain in which a missing or mistyped number becomes 0.
 */
#include "data/model/ShardDataModel.h"

#include "data/model/JsonReader.h"

ShardDataModel ShardDataModel::parse(const nlohmann::json& d) {
    ShardDataModel m;
    JsonReader::require(d, "cid", m.cid);
    JsonReader::require(d, "sd", m.shardsDelta);
    JsonReader::require(d, "s", m.shardsTotal);
    return m;
}
