#pragma once

#include <memory>
#include <string_view>

#include "data/model/emoji/EmojiConfig.h"

// The chat texts that are shown as animated emojis instead of words, built into the client.
class EmojiKeyWords {
public:
    // The animation of a keyword ("#e1#" to "#e7#"), or null for any other text. The match is
    // exact: whole text, same case, no blanks. A keyword always gives the same object.
    static std::shared_ptr<const EmojiConfig> getTextureIdByKeyword(std::string_view keyword);
};
