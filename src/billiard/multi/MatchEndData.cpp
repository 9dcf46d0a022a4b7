/*
 * Turns the server's match result into typed fields. The text is parsed first, then the keys are
 * read independently, so a bad value costs its own field or list entry and the rest of the result
 * still counts.
 */
#include "billiard/multi/MatchEndData.h"

#include <cmath>
#include <limits>

#include "Log.h"
#include "platform/json/JsonParse.h"

namespace {
// Accepts fractions and cuts them toward zero: 12.9 gives 12 and -12.9 gives -12. The range is
// tested before the cast, because casting a double that does not fit an int is undefined. On
// failure out keeps its old value, which is how the defaults survive.
bool toInt(const nlohmann::json& v, int& out) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(std::trunc(d));
    return true;
}
void wrongKind(const char* key) { Log::e(std::string("MatchEndData: \"") + key + "\" of the wrong kind ignored"); }
} // namespace

bool MatchEndData::hasBoxRewards() const {
    if (!boxRewards) return false;
    // Empty shards with a gold change of zero or less count as no reward, even though a box was
    // sent.
    return (boxRewards->shards && !boxRewards->shards->empty()) || boxRewards->goldDelta > 0;
}

std::optional<MatchEndData> MatchEndData::fromJSON(std::string_view text) {
    auto o = platform::parseJson(text);
    if (!o || !o->is_object()) {
        Log::e("MatchEndData: the result is not a JSON object");
        return std::nullopt;
    }
    return fromObject(*o);
}

MatchEndData MatchEndData::fromObject(const nlohmann::json& o) {
    MatchEndData r;
    if (!o.is_object()) return r;
    if (auto it = o.find("ud"); it != o.end()) {
        if (it->is_object()) r.userDataChanges = *it;
        else wrongKind("ud");
    }
    // Flags may come as booleans or numbers; a finite number other than 0 means true.
    auto flag = [&](const char* key, bool& field) {
        auto it = o.find(key);
        if (it == o.end()) return;
        if (it->is_boolean()) field = it->get<bool>();
        else if (it->is_number() && std::isfinite(it->get<double>())) field = it->get<double>() != 0;
        else wrongKind(key);
    };
    flag("iw", r.isWin);
    flag("il", r.leveledUp);
    if (auto it = o.find("xd"); it != o.end() && !toInt(*it, r.xpDelta)) wrongKind("xd");
    if (auto it = o.find("cd"); it != o.end() && !toInt(*it, r.cupsDelta)) wrongKind("cd");
    if (auto it = o.find("b"); it != o.end()) {
        if (it->is_object()) r.boxRewards = BoxDataModel::parse(*it);
        else wrongKind("b");
    }
    if (auto it = o.find("h"); it != o.end()) {
        if (it->is_array()) {
            for (const auto& e : *it) {
                int id = 0;
                // A bad entry is skipped alone: [3, "x", 7] yields 3 and 7 and one log line.
                if (toInt(e, id)) r.newHonorsIDs.push_back(id);
                else wrongKind("h");
            }
        } else {
            wrongKind("h");
        }
    }
    return r;
}
