#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "data/model/emoji/EmojiConfig.h"

// A chat message (bubble) of the catalogue: either an animated emoji, when
// its text is one of the emoji keywords, or a text.
struct ChatDataModel {
    std::uint32_t id = 0;
    std::shared_ptr<const EmojiConfig> emojiconfig;
    bool isEmoji = false;
    std::optional<std::string> text;

    static ChatDataModel parse(const nlohmann::json& d);
};
