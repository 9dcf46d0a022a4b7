/*
 * Builds a chat message from JSON, setting either the emoji or the text.
 */
#include "data/model/ChatDataModel.h"

#include "data/model/JsonReader.h"
#include "data/model/emoji/EmojiKeyWords.h"

ChatDataModel ChatDataModel::parse(const nlohmann::json& d) {
    ChatDataModel m;
    JsonReader::require(d, "id", m.id);
    std::optional<std::string> c;
    // A null "c" also reads as true but leaves no text, hence the second test.
    if (JsonReader::read(d, "c", c) && c) {
        if (auto emoji = EmojiKeyWords::getTextureIdByKeyword(*c)) {
            m.emojiconfig = std::move(emoji);
            m.isEmoji = true;
        } else {
            m.text = std::move(c);
        }
    }
    return m;
}
