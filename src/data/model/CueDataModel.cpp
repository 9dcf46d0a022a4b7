/*
 * Builds a cue from JSON, key by key through JsonReader.
 */
#include "data/model/CueDataModel.h"

#include "data/model/JsonReader.h"

CueDataModel CueDataModel::parse(const nlohmann::json& d) {
    CueDataModel m;
    JsonReader::require(d, "id", m.id);
    JsonReader::require(d, "n", m.name);
    JsonReader::require(d, "f", m.force);
    JsonReader::require(d, "a", m.aim);
    JsonReader::require(d, "t", m.time);
    // From here on a missing or non-numeric key leaves 0, and a fraction is cut off: 7.9 reads as
    // 7.
    JsonReader::read(d, "s", m.spin);
    JsonReader::read(d, "c", m.charge);
    JsonReader::read(d, "rc", m.rechargeCost);
    JsonReader::read(d, "lr", m.levelRequired);
    JsonReader::read(d, "sn", m.shardsNeeded);
    JsonReader::read(d, "p", m.price);
    return m;
}
