#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/anim/FrameClock.h"
#include "platform/display/Container.h"
#include "platform/display/Image.h"
#include "ui/component/GoldComponent.h"
#include "ui/component/MyLabel.h"
#include "ui/component/MyTextureButton.h"
#include "ui/shop/chat/ChatRowComponent.h"
#include "ui/shop/chat/EmojiRowComponent.h"

struct ChatDataModel;
struct ChatPackDataModel;

// The card of one chat pack, 265 x 464: the title, the pack's phrases as rows
// or its emojis as a grid, and unless the player owns one of its chats the
// price over the buy button. Every redraw decides all of it afresh from the
// pack and the owned chat ids, so a recycled card never keeps what it showed
// for another pack.
class ChatPackComponent : public platform::Container {
public:
    static constexpr float WIDTH = 265, HEIGHT = 464;
    static constexpr float TITLE_Y = 15, TITLE_HEIGHT = 25, CONTENT_Y = 50, ROW_GAP = 7;
    static constexpr float PRICE_Y = 370, BUTTON_BOTTOM_GAP = 17;
    // Runs with the pack's id when the buy button is pressed.
    using BuyAction = std::function<void(std::uint32_t packId)>;

    explicit ChatPackComponent(BuyAction buy, platform::FrameClock& clock = platform::FrameClock::main());
    static std::shared_ptr<ChatPackComponent> create(BuyAction buy,
                                                     platform::FrameClock& clock = platform::FrameClock::main()) {
        return std::make_shared<ChatPackComponent>(std::move(buy), clock);
    }

    void updateData(const ChatPackDataModel& pack, const std::vector<std::int32_t>& owned);
    void dispose() override;
    float width() override { return WIDTH * scaleX(); }
    float height() override { return HEIGHT * scaleY(); }

    bool isOwned() const { return owned_; }
    bool isEmojiPack() const { return emojiPack_; }
    std::uint32_t packId() const { return packId_; }
    const MyLabelPtr& title() const { return title_; }
    const std::shared_ptr<GoldComponent>& price() const { return price_; }
    const MyTextureButtonPtr& buyButton() const { return buyBtn_; }
    const EmojiRowComponentPtr& emojiGrid() const { return grid_; }
    const std::vector<ChatRowComponentPtr>& rows() const { return rows_; }

private:
    void clearRows();
    void showRows(const std::vector<std::shared_ptr<const ChatDataModel>>& chats);
    void showGrid(const std::vector<std::shared_ptr<const ChatDataModel>>& chats);

    BuyAction buy_;
    std::shared_ptr<platform::Image> bg_;
    MyLabelPtr title_;
    EmojiRowComponentPtr grid_;
    std::vector<ChatRowComponentPtr> rows_;
    std::shared_ptr<GoldComponent> price_;
    MyTextureButtonPtr buyBtn_;
    platform::ListenerHandle buyListener_ = 0;
    std::uint32_t packId_ = 0;
    bool owned_ = false, emojiPack_ = false;
};
using ChatPackComponentPtr = std::shared_ptr<ChatPackComponent>;
