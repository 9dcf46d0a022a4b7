/*
 * Converts a turn record between the room's JSON and the values the rules answer from. Reading
 * starts from the default record and overwrites just the keys that are present, checking each
 * value first; one bad value discards the record. Going out, fromRules collects the answers of a
 * rules object and toJson writes them under the same keys. Legal targets are kept per ball in
 * memory but per ball type in JSON, with ballTypeCode linking the two.
 */
#include "billiard/multi/TurnData.h"

#include <cmath>

#include "Log.h"
#include "billiard/rules/IRules.h"
#include "platform/json/JsonParse.h"

namespace {
using nlohmann::json;

// A whole number within lo..hi, or none (fractions, infinities, NaN, text).
std::optional<long long> whole(const json& v, long long lo, long long hi) {
    if (v.is_number_integer()) {
        // Large unsigned values are compared before the cast to a signed type, where 2^64-1 could
        // turn into -1. The lower bound is not tested in this branch, which holds as long as lo is
        // 0 or less; the callers here pass 0.
        if (v.is_number_unsigned()) {
            const auto u = v.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(hi)) return std::nullopt;
            return static_cast<long long>(u);
        }
        const auto i = v.get<std::int64_t>();
        if (i < lo || i > hi) return std::nullopt;
        return i;
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (!std::isfinite(d) || d != std::floor(d) || d < static_cast<double>(lo) || d > static_cast<double>(hi))
            return std::nullopt;
        return static_cast<long long>(d);
    }
    return std::nullopt;
}

// Accepts true, 1 and 1.0 alike; 2 or the text "true" is refused, and out then keeps its value.
bool readFlag(const json& v, bool& out) {
    if (v.is_boolean()) {
        out = v.get<bool>();
        return true;
    }
    if (auto n = whole(v, 0, 1)) {
        out = *n == 1;
        return true;
    }
    return false;
}

bool readBalls(const json& v, std::vector<int>& out) {
    if (!v.is_array()) return false;
    // Balls are gathered in a local list, so a bad entry leaves out as it was. An empty list is
    // valid, and order and duplicates are kept.
    std::vector<int> list;
    for (const auto& e : v) {
        auto b = whole(e, 0, 15);
        if (!b) return false;
        list.push_back(static_cast<int>(*b));
    }
    out = std::move(list);
    return true;
}

std::optional<TurnData> bad(const char* key) {
    Log::e(std::string("TurnData: bad \"") + key + "\" in the turn record; record dropped");
    return std::nullopt;
}
} // namespace

TurnData TurnData::fromDefault() { return TurnData{}; }

int TurnData::ballTypeCode(int i) {
    if (i == 0) return 0;
    if (i < 8) return 1;
    // The eight must be picked out before the last return, which would otherwise count it with
    // balls 9..15.
    if (i == 8) return 3;
    return 2;
}

std::optional<TurnData> TurnData::fromJson(std::string_view text) {
    auto o = platform::parseJson(text);
    if (!o) {
        Log::e("TurnData: the turn record is not JSON; dropped");
        return std::nullopt;
    }
    return fromObject(*o);
}

std::optional<TurnData> TurnData::fromObject(const json& o) {
    if (!o.is_object()) {
        Log::e("TurnData: the turn record is not an object; dropped");
        return std::nullopt;
    }
    // Values go into this local record, so a later bad key throws away what was read before it.
    TurnData t = fromDefault();
    if (auto it = o.find("n"); it != o.end()) {
        // The bound is the largest 32-bit unsigned value, so the cast below loses nothing.
        auto n = whole(*it, 0, 0xFFFFFFFFLL);
        if (!n) return bad("n");
        t.number = static_cast<std::uint32_t>(*n);
    }
    if (auto it = o.find("p"); it != o.end()) {
        auto p = whole(*it, 0, 1);
        if (!p) return bad("p");
        t.turnPlayer = static_cast<int>(*p);
    }
    if (auto it = o.find("type"); it != o.end()) {
        auto c = whole(*it, 0, 2);
        if (!c) return bad("type");
        t.turnType = TurnType::fromCode(static_cast<int>(*c));
    }
    if (auto it = o.find("time"); it != o.end()) {
        // Fractions of a second are allowed here, unlike in the whole-number fields.
        if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0 ||
            it->get<double>() > 86400)
            return bad("time");
        t.turnTime = it->get<double>();
    }
    // An absent key skips readFlag altogether, and the default stays.
    if (auto it = o.find("open"); it != o.end() && !readFlag(*it, t.isTableOpen)) return bad("open");
    if (auto it = o.find("reqp"); it != o.end() && !readFlag(*it, t.requiresPocketSelection)) return bad("reqp");
    if (auto it = o.find("spot"); it != o.end()) {
        // A present but empty list is stored as an empty list, which differs from the missing key
        // that leaves ballsToSpot without a value.
        std::vector<int> spot;
        if (!readBalls(*it, spot)) return bad("spot");
        t.ballsToSpot = std::move(spot);
    }
    if (auto it = o.find("faul"); it != o.end()) {
        if (!it->is_number() || !std::isfinite(it->get<double>())) return bad("faul");
        // The value -1, which toJson writes when there is no foul, comes back as none, and so does
        // 2.5. Only something that is not a finite number makes the record unreadable.
        const double f = it->get<double>();
        // Any number outside the codes means no foul.
        t.lastFaul = f == std::floor(f) && f >= 0 && f < Faul::COUNT ? Faul::fromInt(static_cast<int>(f)) : nullptr;
    }
    if (auto it = o.find("gb1"); it != o.end() && !readBalls(*it, t.groupBalls1)) return bad("gb1");
    if (auto it = o.find("gb2"); it != o.end() && !readBalls(*it, t.groupBalls2)) return bad("gb2");
    if (auto it = o.find("legal"); it != o.end()) {
        if (!it->is_array()) return bad("legal");
        // Codes are collected first and then spread over the balls: [1, 3] makes 1..7 and 8 legal
        // and leaves 0 and 9..15 illegal. An empty list makes no ball legal.
        std::array<bool, 4> codes{};
        for (const auto& e : *it) {
            auto c = whole(e, 0, 3);
            if (!c) return bad("legal");
            codes[static_cast<std::size_t>(*c)] = true;
        }
        for (int i = 0; i < 16; ++i) t.ballsLegal[static_cast<std::size_t>(i)] = codes[static_cast<std::size_t>(ballTypeCode(i))];
    }
    return t;
}

TurnData TurnData::fromRules(const IRules& rules) {
    TurnData t;
    t.number = rules.turnNumber();
    t.turnPlayer = rules.currentPlayerIndex();
    // Only the address is kept, so the rules must return a turn type that outlives this record.
    t.turnType = &rules.turnType();
    t.turnTime = rules.turnTime();
    t.isTableOpen = rules.isTableOpen();
    t.requiresPocketSelection = rules.turnRequiresPocketSelection();
    t.lastFaul = rules.lastFaul();
    t.groupBalls1 = rules.getGroupBallsLeft(0);
    t.groupBalls2 = rules.getGroupBallsLeft(1);
    for (int i = 0; i < 16; ++i) t.ballsLegal[static_cast<std::size_t>(i)] = rules.isBallLegalTarget(i);
    return t;
}

nlohmann::json TurnData::toJson() const {
    json legal = json::array();
    // One legal ball is enough to list its whole type. If only ball 3 is legal, "legal" is [1],
    // and reading that back makes 1..7 legal.
    std::array<bool, 4> codes{};
    for (int i = 0; i < 16; ++i)
        if (ballsLegal[static_cast<std::size_t>(i)]) codes[static_cast<std::size_t>(ballTypeCode(i))] = true;
    for (int c = 0; c < 4; ++c)
        if (codes[static_cast<std::size_t>(c)]) legal.push_back(c);
    json o = {{"n", number},
              {"p", turnPlayer},
              {"type", turnType->code()},
              {"time", turnTime},
              {"open", isTableOpen},
              {"reqp", requiresPocketSelection},
              {"faul", lastFaul ? lastFaul->code : -1},
              {"gb1", groupBalls1},
              {"gb2", groupBalls2},
              {"legal", legal}};
    // The key is left out when there is no value, so reading the record back gives none again.
    if (ballsToSpot) o["spot"] = *ballsToSpot;
    return o;
}
