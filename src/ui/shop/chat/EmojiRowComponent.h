#pragma once
#include <memory>
#include <vector>

#include "platform/anim/FrameClock.h"
#include "platform/display/Container.h"
#include "ui/shop/chat/EmojiWithBG.h"

struct ChatDataModel;

// The emoji grid of a chat pack's card: 238 units wide, three columns, each
// cell an `EmojiWithBG` at scale 0.7. Full rows fill the columns from the
// left; a last row of one or two cells is centred; rows stand h + 39 apart.
class EmojiRowComponent : public platform::Container {
public:
    static constexpr float WIDTH = 238;
    static constexpr int COLUMNS = 3;
    static constexpr float CELL_SCALE = 0.7f, GAP_X = 10, GAP_Y = 39;

    explicit EmojiRowComponent(platform::FrameClock& clock = platform::FrameClock::main());
    static std::shared_ptr<EmojiRowComponent> create(platform::FrameClock& clock = platform::FrameClock::main()) {
        return std::make_shared<EmojiRowComponent>(clock);
    }

    // Disposes the cells shown and builds one per chat, in order.
    void updateEmojis(const std::vector<std::shared_ptr<const ChatDataModel>>& chats);
    void dispose() override;
    float width() override { return WIDTH * scaleX(); }

    const std::vector<EmojiWithBGPtr>& cells() const { return cells_; }

private:
    void clearCells();

    platform::FrameClock& clock_;
    std::vector<EmojiWithBGPtr> cells_;
};
using EmojiRowComponentPtr = std::shared_ptr<EmojiRowComponent>;
