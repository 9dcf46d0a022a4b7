/*
 * Builds an energy pack from JSON, taking all three keys through JsonReader::require.
 */
#include "data/model/EnergyDataModel.h"

#include "data/model/JsonReader.h"

EnergyDataModel EnergyDataModel::parse(const nlohmann::json& d) {
    EnergyDataModel m;
    JsonReader::require(d, "id", m.id);
    JsonReader::require(d, "pr", m.profit);
    JsonReader::require(d, "p", m.price);
    return m;
}
