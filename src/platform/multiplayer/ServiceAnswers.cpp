/*
 * Turns the service's HTTP answers into checked values. An answer passes readAnswer first, which
 * yields a JSON object or an error; the other readers then pick their fields from that object.
 * Each reader returns nothing and fills `err` on failure, and leaves `err` untouched on success.
 */
#include "platform/multiplayer/ServiceAnswers.h"

#include <cctype>

#include "platform/json/JsonParse.h"

namespace platform::service_answers {

using json = nlohmann::json;

std::optional<json> readAnswer(const HttpResponse& r, ServiceError& err) {
    if (!r.ok()) {
        err = {NO_ANSWER, std::string("no answer: ") + toString(r.failure)};
        return std::nullopt;
    }
    // Unparsable text becomes a JSON null, so it fails the same object check as an array or a bare
    // number.
    json j = parseJson(r.body).value_or(json());
    if (!j.is_object()) {
        err = {BAD_ANSWER, "unreadable answer (status " + std::to_string(r.status) + ")"};
        return std::nullopt;
    }
    // An "error" field means refusal even with status 200.
    if (j.contains("error") || r.status != 200) {
        err.code = j.contains("code") && j["code"].is_number_integer() ? j["code"].get<int>() : BAD_ANSWER;
        // Without an integer code in the body the HTTP status stands in: 503 with {} gives code
        // 503 and "refused (status 503)".
        if (err.code == BAD_ANSWER && r.status != 200) err.code = static_cast<int>(r.status);
        err.message = j.contains("error") && j["error"].is_string() ? j["error"].get<std::string>().substr(0, 200)
                                                                    : "refused (status " + std::to_string(r.status) + ")";
        return std::nullopt;
    }
    return j;
}

bool isPathId(const std::string& s) {
    // The dot is an allowed character, so the path steps "." and ".." have to be ruled out by
    // name.
    if (s.empty() || s.size() > 100 || s == "." || s == "..") return false;
    // Unsigned, because isalnum is undefined for negative char values.
    for (unsigned char c : s)
        if (!(std::isalnum(c) || c == '_' || c == '-' || c == '.')) return false;
    return true;
}

// An empty object passes; a null, array or nested object as a value does not.
bool isFlatData(const json& d) {
    if (!d.is_object()) return false;
    for (const auto& [k, v] : d.items())
        if (!(v.is_string() || v.is_number() || v.is_boolean())) return false;
    return true;
}

std::optional<SeatReservation> readSeat(const json& j, ServiceError& err) {
    auto text = [](const json& o, const char* key) -> const std::string* {
        if (!o.is_object() || !o.contains(key) || !o[key].is_string()) return nullptr;
        return o[key].get_ptr<const std::string*>();
    };
    // A copy that must live to the end of the function: roomId, processId and later `pub` point
    // into it.
    const json room = j.contains("room") ? j["room"] : json();
    const std::string* roomId = text(room, "roomId");
    const std::string* processId = text(room, "processId");
    const std::string* sessionId = text(j, "sessionId");
    if (!roomId || !processId || !sessionId || !isPathId(*roomId) || !isPathId(*processId) || !isPathId(*sessionId)) {
        err = {BAD_ANSWER, "unreadable seat reservation"};
        return std::nullopt;
    }
    SeatReservation s{*roomId, *processId, *sessionId, std::nullopt};
    // An absent or null address is valid and stays unset; one that is present but malformed fails
    // the whole seat.
    if (room.contains("publicAddress") && !room["publicAddress"].is_null()) {
        const std::string* pub = text(room, "publicAddress");
        // These characters would end or split the host part of a URL; a colon passes, so
        // "host:8180" is accepted.
        if (!pub || pub->empty() || pub->size() > 200 || pub->find_first_of("/?#@ \r\n") != std::string::npos) {
            err = {BAD_ANSWER, "unreadable room address"};
            return std::nullopt;
        }
        s.publicAddress = *pub;
    }
    return s;
}

std::optional<std::vector<std::optional<DatabaseObject>>> readLoaded(const json& j, const std::string& table,
                                                                     const std::vector<std::string>& keys,
                                                                     ServiceError& err) {
    // Keys without an object are left out of the answer.
    if (!j.contains("objects") || !j["objects"].is_array() || j["objects"].size() > keys.size()) {
        err = {BAD_ANSWER, "load: unreadable objects"};
        return std::nullopt;
    }
    // One slot per requested key, in request order; slots left empty mean no such object.
    std::vector<std::optional<DatabaseObject>> out(keys.size());
    for (const auto& o : j["objects"]) {
        if (!isFlatData(o) || !o.contains("key") || !o["key"].is_string()) {
            err = {BAD_ANSWER, "load: unreadable object"};
            return std::nullopt;
        }
        DatabaseObject obj{table, o["key"].get<std::string>(), o};
        // The key was sent among the fields; it now lives in obj.key, so data keeps only the
        // object's own.
        obj.data.erase("key");
        // No early exit, so a key asked for twice fills both slots: keys a, b, a with only a found
        // give a, none, a. The first object for a key wins, and one nobody asked for is dropped.
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (keys[i] == obj.key && !out[i]) out[i] = obj;
    }
    return out;
}

std::optional<std::vector<GameRequest>> readRequests(const json& j, ServiceError& err) {
    if (!j.contains("requests") || !j["requests"].is_array() || j["requests"].size() > MAX_LISTED) {
        err = {BAD_ANSWER, "refresh: unreadable requests"};
        return std::nullopt;
    }
    std::vector<GameRequest> list;
    for (const auto& r : j["requests"]) {
        // One malformed request rejects the whole list.
        if (!r.is_object() || !r.contains("id") || !r["id"].is_number_integer() || !r.contains("type") ||
            !r["type"].is_string() || !r.contains("sender") || !r["sender"].is_string() || !r.contains("data") ||
            !isFlatData(r["data"])) {
            err = {BAD_ANSWER, "refresh: unreadable request"};
            return std::nullopt;
        }
        // Ids arrive as integers but are kept as text, 42 becoming "42".
        list.push_back({std::to_string(r["id"].get<std::int64_t>()), r["type"].get<std::string>(),
                        r["sender"].get<std::string>(), r["data"]});
    }
    return list;
}

} // namespace platform::service_answers
