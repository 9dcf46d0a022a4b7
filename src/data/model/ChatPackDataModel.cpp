/*
 * Builds a chat pack from JSON, looking for the message list before anything else is read.
 */
#include "data/model/ChatPackDataModel.h"

#include "Log.h"
#include "data/model/JsonReader.h"

std::optional<ChatPackDataModel> ChatPackDataModel::parse(const nlohmann::json& d) {
    const nlohmann::json* cs = JsonReader::list(d, "cs");
    if (!cs) {
        Log::e("chat pack without its message list; left out");
        return std::nullopt;
    }
    ChatPackDataModel m;
    JsonReader::require(d, "id", m.id);
    JsonReader::require(d, "t", m.title);
    for (const auto& e : *cs) {
        // Entries that are not numbers are skipped, but a null becomes id 0. "cs" only labels the
        // log entry.
        if (auto id = JsonReader::toInt32(e, "cs")) m.chatIDs.push_back(*id);
    }
    JsonReader::read(d, "p", m.price);
    return m;
}
