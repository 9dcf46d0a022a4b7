#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

// A ban: the seconds it still lasts and its reason, shown as received.
struct BanDataModel {
    std::int32_t timeStamp = 0;
    std::optional<std::string> description;

    static BanDataModel parse(const nlohmann::json& d);
};
