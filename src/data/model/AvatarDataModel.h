#pragma once
#include <cstdint>

#include <nlohmann/json.hpp>

// An avatar of the catalogue.
struct AvatarDataModel {
    std::uint32_t id = 0;
    std::int32_t price = 0;

    static AvatarDataModel parse(const nlohmann::json& d);
};
