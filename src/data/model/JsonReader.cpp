/*
 * Reads typed fields out of JSON without throwing over a missing key or a wrong kind. The read()
 * overloads check the key, then the kind, and assign only on success, so a false answer leaves the
 * field's default in place. A null counts as present and reads as zero, false or no text, whereas
 * list() and object() treat it as absent. Integers of 32 bits are wrapped rather than clamped,
 * through bitsOf() and wrapBits().
 */
#include "data/model/JsonReader.h"

#include <cmath>
#include <limits>

#include "Log.h"

namespace {

constexpr double TWO_POW_32 = 4294967296.0;
// This is 2^31 - 1, so a remainder always fits in 32 signed bits.
constexpr std::int64_t ID_MODULUS = 2147483647;

// The value is brought into 0 to 2^32 - 1 before the cast, which is undefined for a double outside
// the target's range. -1.5 is cut to -1 and becomes 4294967295; NaN and the infinities give 0.
std::uint32_t wrapBits(double v) {
    if (!std::isfinite(v)) return 0;
    double t = std::fmod(std::trunc(v), TWO_POW_32);
    if (t < 0) t += TWO_POW_32;
    return static_cast<std::uint32_t>(t);
}

// The number's low 32 bits after truncation, whatever its stored kind.
std::optional<std::uint32_t> bitsOf(const nlohmann::json& v) {
    if (v.is_null()) return 0u;
    if (v.is_number_unsigned()) return static_cast<std::uint32_t>(v.get<std::uint64_t>());
    if (v.is_number_integer()) return static_cast<std::uint32_t>(static_cast<std::uint64_t>(v.get<std::int64_t>()));
    if (v.is_number_float()) return wrapBits(v.get<double>());
    return std::nullopt;
}

} // namespace

// Unlike hasValue(), true for a key that holds null.
bool JsonReader::has(const json& d, const char* key) { return d.is_object() && d.contains(key); }

bool JsonReader::hasValue(const json& d, const char* key) {
    if (!d.is_object()) return false;
    auto it = d.find(key);
    return it != d.end() && !it->is_null();
}

void JsonReader::wrongKind(const char* key, const char* expected) {
    Log::ee("JSON value under \"$$\" is not $$; read as absent", key, expected);
}

std::optional<std::int32_t> JsonReader::toInt32(const json& v, const char* what) {
    auto bits = bitsOf(v);
    if (!bits) {
        wrongKind(what, "a number");
        return std::nullopt;
    }
    // The same bits read as signed: 4294967295 becomes -1 and 3000000000 becomes -1294967296.
    return static_cast<std::int32_t>(*bits);
}

std::optional<std::uint32_t> JsonReader::toUint32(const json& v, const char* what) {
    auto bits = bitsOf(v);
    if (!bits) wrongKind(what, "a number");
    return bits;
}

std::int32_t JsonReader::wrapInt32(double v) { return static_cast<std::int32_t>(wrapBits(v)); }
std::uint32_t JsonReader::wrapUint32(double v) { return wrapBits(v); }

std::uint32_t JsonReader::reduceId(const json& v) {
    // is_number_integer() is true for unsigned values as well, so this test comes first; a value
    // of 2^63 or more would otherwise turn negative and give another remainder. 2147483648 reduces
    // to 1.
    if (v.is_number_unsigned()) return static_cast<std::uint32_t>(v.get<std::uint64_t>() % ID_MODULUS);
    if (v.is_number_integer()) {
        const std::int64_t r = v.get<std::int64_t>() % ID_MODULUS; // sign of the dividend
        // A negative remainder keeps its bits: -5 becomes 4294967291.
        return static_cast<std::uint32_t>(static_cast<std::uint64_t>(r));
    }
    if (v.is_number_float()) return wrapBits(std::fmod(v.get<double>(), static_cast<double>(ID_MODULUS)));
    // Reached by null, which readId() lets through as id 0.
    return 0;
}

bool JsonReader::read(const json& d, const char* key, std::int32_t& field) {
    if (!has(d, key)) return false;
    auto v = toInt32(d.at(key), key);
    if (!v) return false;
    field = *v;
    return true;
}

bool JsonReader::read(const json& d, const char* key, std::uint32_t& field) {
    if (!has(d, key)) return false;
    auto v = toUint32(d.at(key), key);
    if (!v) return false;
    field = *v;
    return true;
}

bool JsonReader::read(const json& d, const char* key, double& field) {
    if (!has(d, key)) return false;
    const json& v = d.at(key);
    if (v.is_null()) {
        field = 0;
        return true;
    }
    if (!v.is_number()) {
        wrongKind(key, "a number");
        return false;
    }
    // Neither cut nor wrapped, unlike the 32-bit reads.
    field = v.get<double>();
    return true;
}

bool JsonReader::read(const json& d, const char* key, bool& field) {
    if (!has(d, key)) return false;
    const json& v = d.at(key);
    if (v.is_null()) {
        field = false;
        return true;
    }
    // Numbers are not taken as booleans: 1 is refused and the field keeps its value.
    if (!v.is_boolean()) {
        wrongKind(key, "a boolean");
        return false;
    }
    field = v.get<bool>();
    return true;
}

bool JsonReader::read(const json& d, const char* key, std::optional<std::string>& field) {
    if (!has(d, key)) return false;
    const json& v = d.at(key);
    if (v.is_null()) {
        field.reset();
        return true;
    }
    if (!v.is_string()) {
        wrongKind(key, "a text");
        return false;
    }
    field = v.get<std::string>();
    return true;
}

bool JsonReader::readId(const json& d, const char* key, std::uint32_t& field) {
    if (!has(d, key)) return false;
    const json& v = d.at(key);
    if (!v.is_null() && !v.is_number()) {
        wrongKind(key, "a number");
        return false;
    }
    field = reduceId(v);
    return true;
}

// The pointer leads into d, so it holds only while d lives unchanged. Null gives nullptr without a
// log entry, a wrong kind with one.
const nlohmann::json* JsonReader::list(const json& d, const char* key) {
    if (!hasValue(d, key)) return nullptr;
    const json& v = d.at(key);
    if (!v.is_array()) {
        wrongKind(key, "a list");
        return nullptr;
    }
    return &v;
}

bool JsonReader::replaceInt32List(const json& d, const char* key, std::vector<std::int32_t>& into) {
    const json* entries = list(d, key);
    if (!entries) return false;
    // Cleared only once a list is found, so a missing or wrong value keeps the old entries. The
    // list [1, "x", null] gives 1 and 0.
    into.clear();
    for (const auto& e : *entries)
        if (auto id = toInt32(e, key)) into.push_back(*id);
    return true;
}

// Follows the same rules as list(), including how long the pointer holds.
const nlohmann::json* JsonReader::object(const json& d, const char* key) {
    if (!hasValue(d, key)) return nullptr;
    const json& v = d.at(key);
    if (!v.is_object()) {
        wrongKind(key, "an object");
        return nullptr;
    }
    return &v;
}
