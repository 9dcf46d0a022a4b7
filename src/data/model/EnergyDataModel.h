#pragma once
#include <cstdint>

#include <nlohmann/json.hpp>

// An energy pack of the shop.
struct EnergyDataModel {
    std::uint32_t id = 0;
    std::int32_t profit = 0;
    std::int32_t price = 0;

    static EnergyDataModel parse(const nlohmann::json& d);
};
