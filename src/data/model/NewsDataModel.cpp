/*
 * Copies three optional texts from a news object; an absent or mistyped one stays empty.
 */
#include "data/model/NewsDataModel.h"

#include "data/model/JsonReader.h"

NewsDataModel NewsDataModel::parse(const nlohmann::json& d) {
    NewsDataModel m;
    JsonReader::read(d, "i", m.imagePath);
    JsonReader::read(d, "t", m.text);
    JsonReader::read(d, "l", m.link);
    return m;
}
