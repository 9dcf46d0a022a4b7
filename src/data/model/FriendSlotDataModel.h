#pragma once
#include <cstdint>

#include <nlohmann/json.hpp>

// A pack of friend slots of the shop.
struct FriendSlotDataModel {
    std::uint32_t id = 0;
    std::int32_t capacity = 0;
    std::int32_t price = 0;

    static FriendSlotDataModel parse(const nlohmann::json& d);
};
