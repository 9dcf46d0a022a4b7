/*
 * Builds a gold pack from JSON; profit is NaN until "pr" is read into it.
 */
#include "data/model/GoldDataModel.h"

#include "data/model/JsonReader.h"

GoldDataModel GoldDataModel::parse(const nlohmann::json& d) {
    GoldDataModel m;
    JsonReader::require(d, "id", m.id);
    JsonReader::require(d, "pr", m.profit);
    JsonReader::require(d, "p", m.price);
    return m;
}
