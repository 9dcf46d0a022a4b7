/*
 * Pins down how JsonReader turns JSON values into typed fields. A value of a usable kind or a null
 * is written and answers true, while a wrong kind answers false and leaves the field as it was;
 * require instead writes the zero value when the key is missing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "data/model/JsonReader.h"

using nlohmann::json;

TEST(JsonReader, IntegersAreTruncatedAndWrappedToTheirWidth) {
    struct Row {
        json value;
        std::int32_t asSigned;
        std::uint32_t asUnsigned;
    };
    // Fractions are cut towards zero before wrapping modulo 2^32: -7.9 becomes -7, then 4294967289
    // unsigned, and 3000000000 minus 4294967296 gives -1294967296 signed.
    const Row rows[] = {
        {7, 7, 7u},
        {-1, -1, 4294967295u},
        {7.9, 7, 7u},
        {-7.9, -7, 4294967289u},
        {3000000000.0, -1294967296, 3000000000u},
        {3000000000, -1294967296, 3000000000u},
        {4294967296.0 + 5, 5, 5u},
        {json(std::uint64_t(18446744073709551615ull)), -1, 4294967295u},
        {nullptr, 0, 0u},
    };
    for (const auto& r : rows) {
        json d{{"k", r.value}};
        // Starting at 99 shows that null really writes 0 rather than leaving the field.
        std::int32_t s = 99;
        std::uint32_t u = 99;
        EXPECT_TRUE(JsonReader::read(d, "k", s)) << r.value;
        EXPECT_TRUE(JsonReader::read(d, "k", u)) << r.value;
        EXPECT_EQ(s, r.asSigned) << r.value;
        EXPECT_EQ(u, r.asUnsigned) << r.value;
    }
}

TEST(JsonReader, PlayerIdsAreTakenModulo2147483647) {
    struct Row {
        json value;
        std::uint32_t id;
    };
    // The remainder keeps its sign and is taken before the value becomes unsigned: 3000000000 -
    // 2147483647 = 852516353, but -5 stays -5 and wraps to 4294967291.
    const Row rows[] = {{0, 0u},
                        {2147483646, 2147483646u},
                        {2147483647, 0u},
                        {3000000000, 852516353u},
                        {3000000000.0, 852516353u},
                        {-5, 4294967291u}};
    for (const auto& r : rows) {
        std::uint32_t id = 1;
        EXPECT_TRUE(JsonReader::readId(json{{"id", r.value}}, "id", id));
        EXPECT_EQ(id, r.id) << r.value;
    }
}

TEST(JsonReader, WrongKindsReadAsAbsentAndLeaveTheField) {
    // "l" holds an object where a list is wanted, and "o" the reverse.
    const json d{{"n", "12"}, {"t", 5}, {"b", 1}, {"l", {{"x", 1}}}, {"o", json::array()}};
    std::int32_t n = 3;
    std::optional<std::string> t = "kept";
    bool b = true;
    double r = 2.5;
    EXPECT_FALSE(JsonReader::read(d, "n", n));
    EXPECT_FALSE(JsonReader::read(d, "t", t));
    EXPECT_FALSE(JsonReader::read(d, "b", b));
    EXPECT_FALSE(JsonReader::read(d, "n", r));
    EXPECT_EQ(n, 3);
    EXPECT_EQ(t, "kept");
    EXPECT_TRUE(b);
    EXPECT_EQ(r, 2.5);
    EXPECT_EQ(JsonReader::list(d, "l"), nullptr);
    EXPECT_EQ(JsonReader::object(d, "o"), nullptr);
    EXPECT_EQ(JsonReader::list(json::array(), "l"), nullptr);
    EXPECT_FALSE(JsonReader::read(json("not an object"), "n", n));
}

TEST(JsonReader, RequiredKeysGiveZeroValuesWhenMissingOrNull) {
    std::int32_t n = 3;
    double r = 1;
    std::optional<std::string> t = "x";
    JsonReader::require(json::object(), "n", n);
    JsonReader::require(json::object(), "r", r);
    JsonReader::require(json{{"t", nullptr}}, "t", t);
    EXPECT_EQ(n, 0);
    // NaN is the missing value for a double and compares unequal to itself, hence isnan.
    EXPECT_TRUE(std::isnan(r));
    EXPECT_FALSE(t.has_value());
    // A present null of an optional key gives the zero value too.
    std::int32_t m = 4;
    EXPECT_TRUE(JsonReader::read(json{{"m", nullptr}}, "m", m));
    EXPECT_EQ(m, 0);
}
