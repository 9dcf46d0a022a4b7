#pragma once
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// The one reader the records use to take values out of the back end's answers
// and the local files. A key is read only when it is present; a value of the
// wrong kind reads as absent (and is logged by key, never by value), so a bad
// answer can never throw past a record. Numbers are converted as the field
// needs: truncated toward zero and wrapped to 32 bits, signed or unsigned.
// A present null gives the field's zero value (0, false, no text).
class JsonReader {
public:
    using json = nlohmann::json;

    // The key is there (null included). False for anything that is not an object.
    static bool has(const json& d, const char* key);
    // The key is there and not null.
    static bool hasValue(const json& d, const char* key);

    // When the key is present and of a fitting kind: the field takes the value
    // and the answer is true. Otherwise the field is left alone and the answer
    // is false (a wrong kind is logged).
    static bool read(const json& d, const char* key, std::int32_t& field);
    static bool read(const json& d, const char* key, std::uint32_t& field);
    static bool read(const json& d, const char* key, double& field);
    static bool read(const json& d, const char* key, bool& field);
    static bool read(const json& d, const char* key, std::optional<std::string>& field);
    // A player id: the number modulo 2147483647 (sign of the dividend), then
    // stored as unsigned 32 bits.
    static bool readId(const json& d, const char* key, std::uint32_t& field);

    // Like `read`, but a missing or unreadable key gives the field's zero
    // value (0, NaN, false, no text).
    template <typename T>
    static void require(const json& d, const char* key, T& field) {
        if (!read(d, key, field)) field = zero<T>();
    }

    // The list under the key; null when it is missing, null or not a list
    // (the last is logged).
    static const json* list(const json& d, const char* key);
    // When the key holds a list: empties `into` and appends every entry that
    // reads as a 32-bit integer, in order (others are logged and skipped), and
    // answers true. Otherwise `into` is left as it was.
    static bool replaceInt32List(const json& d, const char* key, std::vector<std::int32_t>& into);
    // The object under the key; null when it is missing, null or not an object
    // (the last is logged).
    static const json* object(const json& d, const char* key);

    // Conversions of one value; none for a value of the wrong kind (logged
    // with `what`). Null converts to 0.
    static std::optional<std::int32_t> toInt32(const json& v, const char* what);
    static std::optional<std::uint32_t> toUint32(const json& v, const char* what);

    // Truncation toward zero, wrapped to 32 bits; NaN and infinities give 0.
    static std::int32_t wrapInt32(double v);
    static std::uint32_t wrapUint32(double v);
    // Remainder of the division by 2147483647 with the sign of the dividend,
    // as an unsigned 32-bit value.
    static std::uint32_t reduceId(const json& v);

    // Logs a value of the wrong kind under a key (the key only).
    static void wrongKind(const char* key, const char* expected);

private:
    template <typename T>
    static T zero() {
        if constexpr (std::is_same_v<T, double>) {
            return std::numeric_limits<double>::quiet_NaN();
        } else {
            return T{};
        }
    }
};
