#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "data/model/emoji/EmojiFrame.h"

// One animated emoji: its id names its pictures ("emoji-<id>-..."); the frames play in order
// and repeat.
class EmojiConfig {
public:
    EmojiConfig(std::int32_t id, std::vector<EmojiFrame> emojiFrames)
        : id(id), emojiFrames(std::move(emojiFrames)) {}

    const std::int32_t id;
    const std::vector<EmojiFrame> emojiFrames;
};
