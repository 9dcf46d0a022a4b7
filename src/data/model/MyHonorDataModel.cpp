/*
 * Accepts both forms of an honor entry; an object without a readable "c" keeps the default count
 * of 1.
 */
#include "data/model/MyHonorDataModel.h"

#include "data/model/JsonReader.h"

MyHonorDataModel MyHonorDataModel::parse(const nlohmann::json& d) {
    MyHonorDataModel m;
    if (d.is_number()) {
        m.id = JsonReader::toInt32(d, "h").value_or(0);
        return m;
    }
    JsonReader::require(d, "id", m.id);
    JsonReader::read(d, "c", m.count);
    return m;
}
