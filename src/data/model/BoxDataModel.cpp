/*
 * Builds a reward box from JSON, shards in list order.
 */
#include "data/model/BoxDataModel.h"

#include "data/model/JsonReader.h"

BoxDataModel BoxDataModel::parse(const nlohmann::json& d) {
    BoxDataModel m;
    if (const nlohmann::json* s = JsonReader::list(d, "s")) {
        // Created before the loop, so an empty "s" still gives a list.
        m.shards.emplace();
        for (const auto& e : *s) m.shards->push_back(ShardDataModel::parse(e));
    }
    JsonReader::read(d, "gd", m.goldDelta);
    return m;
}
