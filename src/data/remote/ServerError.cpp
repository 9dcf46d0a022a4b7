/*
 * Turns a back-end error list into codes and per-code ban records, and renders the failure as one
 * log line. The constructor does all the parsing, and the lookups search what it stored.
 */
#include "data/remote/ServerError.h"

#include <algorithm>

#include "data/model/JsonReader.h"

ServerError::ServerError(std::int32_t id_, const nlohmann::json* errors, std::string message_)
    : id(id_), message(std::move(message_)) {
    if (!errors || !errors->is_array()) return;
    for (const auto& entry : *errors) {
        if (!entry.is_object()) continue;
        auto it = entry.find("id");
        if (it == entry.end() || it->is_null()) continue;
        auto code = JsonReader::toInt32(*it, "err.id");
        if (!code) continue;
        // Codes keep repeats while the map below has one slot per code: two entries with id 5 give
        // the codes 5, 5 and a single record.
        errorCodes.push_back(*code);
        extraData[*code] = BanDataModel::parse(entry);
    }
}

bool ServerError::hasErrorCode(std::int32_t code) const {
    return std::find(errorCodes.begin(), errorCodes.end(), code) != errorCodes.end();
}

const BanDataModel* ServerError::getExtraDataByErrCode(std::int32_t code) const {
    auto it = extraData.find(code);
    // The pointer aims into the map, so it must not outlive this error.
    return it == extraData.end() ? nullptr : &it->second;
}

std::string ServerError::toString() const {
    std::string s = "ServerError #" + std::to_string(id);
    if (!message.empty()) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        if (message.rfind(PARSE_ERROR_PREFIX, 0) == 0)
            s += " Error parsing (" + std::to_string(message.size() - std::char_traits<char>::length(PARSE_ERROR_PREFIX)) +
                 " bytes)";
        else
            s += " " + message;
    }
    if (!errorCodes.empty()) {
        s += " codes:";
        for (auto c : errorCodes) s += " " + std::to_string(c);
    }
    return s;
}
