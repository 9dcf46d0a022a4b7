/*
 * Builds a ban from JSON; a missing "t" or "txt" leaves that field's default.
 */
#include "data/model/BanDataModel.h"

#include "data/model/JsonReader.h"

BanDataModel BanDataModel::parse(const nlohmann::json& d) {
    BanDataModel m;
    JsonReader::read(d, "t", m.timeStamp);
    JsonReader::read(d, "txt", m.description);
    return m;
}
