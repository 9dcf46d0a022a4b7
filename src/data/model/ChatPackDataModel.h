#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// A chat pack of the catalogue: the chat messages it unlocks, in order.
struct ChatPackDataModel {
    std::uint32_t id = 0;
    std::optional<std::string> title;
    std::vector<std::int32_t> chatIDs;
    std::int32_t price = 0;

    // None when the pack's message list "cs" is missing or not a list: such a
    // pack cannot be offered.
    static std::optional<ChatPackDataModel> parse(const nlohmann::json& d);
};
