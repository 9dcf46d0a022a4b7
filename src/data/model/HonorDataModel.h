#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

// An honor of the catalogue; its id also names its picture ("honor-" + id).
struct HonorDataModel {
    std::int32_t textureID = 0;
    std::optional<std::string> title;
    std::optional<std::string> description;
    std::int32_t energy = 0;
    std::int32_t gold = 0;

    static HonorDataModel parse(const nlohmann::json& d);
};
