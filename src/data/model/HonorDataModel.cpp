/*
 * Builds an honor from JSON, "id" going into textureID; energy and gold stay 0 when their keys are
 * missing.
 */
#include "data/model/HonorDataModel.h"

#include "data/model/JsonReader.h"

HonorDataModel HonorDataModel::parse(const nlohmann::json& d) {
    HonorDataModel m;
    JsonReader::require(d, "id", m.textureID);
    JsonReader::require(d, "n", m.title);
    JsonReader::require(d, "t", m.description);
    JsonReader::read(d, "e", m.energy);
    JsonReader::read(d, "g", m.gold);
    return m;
}
