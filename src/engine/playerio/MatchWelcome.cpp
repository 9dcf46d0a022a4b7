/*
 * Turns a room's greeting into a checked MatchWelcome. read takes the text, player flag and seed
 * from the message arguments, and readCommon parses the text. Parts of the wrong JSON type reject
 * the greeting with a reason, absent ones keep their defaults, and an odd table number is replaced
 * instead of rejected.
 */
#include "engine/playerio/MatchWelcome.h"

#include <cmath>
#include <limits>

#include "Log.h"
#include "platform/json/JsonParse.h"

namespace {

constexpr int MAX_TABLE = 3;
constexpr int GREEN_TABLE = 0;

// Casting a double outside the int32 range is undefined behaviour, so the value is clamped first.
// 2.9 gives 2, -2.9 gives -2, 3e9 gives 2147483647, and NaN or infinity gives 0.
std::int32_t cutToInt(double v) {
    if (!std::isfinite(v)) return 0;
    v = std::trunc(v);
    if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

} // namespace

std::optional<MatchWelcome> MatchWelcome::readCommon(const std::string& text, bool isPlayer1, std::string& why) {
    // The capped reader: the records below are copied, which recurses once
    // per level, so a greeting nested thousands deep is refused here.
    const std::optional<nlohmann::json> parsed = platform::parseJson(text);
    if (!parsed || !parsed->is_object()) {
        why = "welcome text is not a JSON object";
        return std::nullopt;
    }
    const nlohmann::json& j = *parsed;
    MatchWelcome w;
    w.isPlayer1 = isPlayer1;
    if (j.contains("ud")) {
        // The comma operator stores the reason first and then yields nullopt as the return value;
        // the checks below use the same form.
        if (!j["ud"].is_object()) return why = "ud is not an object", std::nullopt;
        w.ud = j["ud"];
    }
    if (j.contains("oppud")) {
        if (!j["oppud"].is_object()) return why = "oppud is not an object", std::nullopt;
        w.oppud = j["oppud"];
    }
    const nlohmann::json common = j.contains("common") ? j["common"] : nlohmann::json::object();
    if (!common.is_object()) return why = "common is not an object", std::nullopt;
    if (common.contains("table")) {
        // A table this client does not know is played on the green one: the greeting
        // still starts the match.
        const std::int32_t t = common["table"].is_number() ? cutToInt(common["table"].get<double>()) : -1;
        if (t < 0 || t > MAX_TABLE) {
            // Only the first 40 characters are logged, as the value can be JSON of any size.
            Log::e("welcome: unknown table " + common["table"].dump().substr(0, 40) + ", using the green one");
            w.table = GREEN_TABLE;
        } else {
            w.table = t;
        }
    }
    for (int i = 0; i < 2; ++i) {
        const std::string key = "timeTurnsTotal" + std::to_string(i + 1);
        // A missing or null time leaves its slot empty, which stays distinct from a time of 0.
        // timeTurnsTotal1 fills slot 0.
        if (!common.contains(key) || common[key].is_null()) continue;
        if (!common[key].is_number()) return why = key + " is not a number", std::nullopt;
        w.totalTimes[static_cast<std::size_t>(i)] = common[key].get<double>();
    }
    // The key follows the receiver's own seat: player 1 reads timeRejoin1.
    const std::string rejoinKey = isPlayer1 ? "timeRejoin1" : "timeRejoin2";
    if (common.contains(rejoinKey) && !common[rejoinKey].is_null()) {
        if (!common[rejoinKey].is_number()) return why = rejoinKey + " is not a number", std::nullopt;
        w.opponentTimeout = cutToInt(common[rejoinKey].get<double>());
    }
    return w;
}

std::optional<MatchWelcome> MatchWelcome::read(const platform::RoomMessage& message, std::string& why) {
    const std::string* text = message.getString(0);
    auto isPlayer1 = message.getBoolean(1);
    if (!text || !isPlayer1) {
        why = "welcome needs a text and a flag";
        return std::nullopt;
    }
    auto w = readCommon(*text, *isPlayer1, why);
    if (!w) return std::nullopt;
    // A missing seed doesn't reject the greeting; it counts as 0.
    w->seed = message.getNumber(2).value_or(0.0);
    return w;
}
