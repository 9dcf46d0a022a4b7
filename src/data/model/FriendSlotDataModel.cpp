/*
 * Builds a pack of friend slots from JSON, with "s" as its capacity.
 */
#include "data/model/FriendSlotDataModel.h"

#include "data/model/JsonReader.h"

FriendSlotDataModel FriendSlotDataModel::parse(const nlohmann::json& d) {
    FriendSlotDataModel m;
    JsonReader::require(d, "id", m.id);
    JsonReader::require(d, "s", m.capacity);
    JsonReader::require(d, "p", m.price);
    return m;
}
