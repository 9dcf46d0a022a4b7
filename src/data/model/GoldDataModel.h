#pragma once
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

// A gold pack of the shop; its id is signed and the gold it gives may have a fraction.
struct GoldDataModel {
    std::int32_t id = 0;
    double profit = std::numeric_limits<double>::quiet_NaN();
    std::int32_t price = 0;

    static GoldDataModel parse(const nlohmann::json& d);
};
