#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

// A cue of the catalogue (standard or premium). The value fields are on the
// shop's scale of 10; `time` is also the extra seconds of turn time it gives.
struct CueDataModel {
    std::uint32_t id = 0;
    std::optional<std::string> name;
    std::uint32_t force = 0;
    std::uint32_t aim = 0;
    std::uint32_t time = 0;
    std::uint32_t spin = 0;
    std::uint32_t charge = 0;
    std::int32_t rechargeCost = 0;
    std::int32_t levelRequired = 0;
    std::int32_t shardsNeeded = 0;
    std::int32_t price = 0;

    static CueDataModel parse(const nlohmann::json& d);
};
