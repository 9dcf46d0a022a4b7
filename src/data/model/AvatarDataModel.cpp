/*
 * Builds an avatar from JSON; without a numeric "p" the price stays 0.
 */
#include "data/model/AvatarDataModel.h"

#include "data/model/JsonReader.h"

AvatarDataModel AvatarDataModel::parse(const nlohmann::json& d) {
    AvatarDataModel m;
    JsonReader::require(d, "id", m.id);
    JsonReader::read(d, "p", m.price);
    return m;
}
