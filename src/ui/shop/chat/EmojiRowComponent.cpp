/*
 * Rebuilds the whole grid on each update: old cells go, one cell is made per chat, and positions
 * are worked out once the final count is known.
 */
#include "ui/shop/chat/EmojiRowComponent.h"

#include "data/model/ChatDataModel.h"

EmojiRowComponent::EmojiRowComponent(platform::FrameClock& clock) : clock_(clock) { setName("emojiGrid"); }

void EmojiRowComponent::clearCells() {
    // The cells are the grid's only children.
    removeChildren(true);
    cells_.clear();
}

void EmojiRowComponent::updateEmojis(const std::vector<std::shared_ptr<const ChatDataModel>>& chats) {
    clearCells();
    for (const auto& chat : chats) {
        // A null chat leaves no hole, since places are counted from the cells made.
        if (!chat) continue;
        auto cell = chat->isEmoji ? EmojiWithBG::create(chat->emojiconfig, clock_)
                                  : EmojiWithBG::createPhrase(chat->text.value_or(""), clock_);
        cell->setScale(CELL_SCALE);
        cells_.push_back(cell);
        addChild(cell);
    }
    const int n = static_cast<int>(cells_.size());
    const int full = COLUMNS * (n / COLUMNS);
    // With 5 cells, `full` is 3 and `lastRow` 2, so the last two take slots 0.5 and 1.5; a single
    // leftover takes slot 1.
    const float lastRow = static_cast<float>(n % COLUMNS);
    for (int i = 0; i < n; ++i) {
        auto& cell = cells_[static_cast<std::size_t>(i)];
        // The cell's size already includes its 0.7 scale, so the gaps are added unscaled.
        const float stepX = cell->width() + GAP_X, stepY = cell->height() + GAP_Y;
        const float column = static_cast<float>(i % COLUMNS);
        // The cells of a partly filled last row sit centred under the full ones.
        const float slot = i < full ? column : column + 1.5f - 0.5f * lastRow;
        cell->setPosition(slot * stepX, static_cast<float>(i / COLUMNS) * stepY);
    }
}

void EmojiRowComponent::dispose() {
    clearCells();
    platform::Container::dispose();
}
