/*
 * Shows a chat pack for sale as phrase rows or as an emoji grid, with a price and a buy button.
 * The constructor builds the fixed parts and fits the button; updateData then resolves the pack's
 * chat ids through the config, picks one of the two views and attaches a buy listener unless the
 * pack counts as owned. The views exclude each other, so each show method first clears the other.
 */
#include "ui/shop/chat/ChatPackComponent.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "App.h"
#include "data/model/ChatDataModel.h"
#include "data/model/ChatPackDataModel.h"
#include "global/Config.h"
#include "platform/controls/Button.h"
#include "ui/UITheme.h"
#include "ui/component/UIImages.h"

namespace {
constexpr float TITLE_MARGIN = 12;
// Between the price and the top of the buy button.
constexpr float PRICE_GAP = 3;

// Null when there is no config or the id is not in it; updateData leaves such chats out.
std::shared_ptr<const ChatDataModel> chatOfConfig(std::int32_t id) {
    if (!App::hasInstance() || !App::_I_().config) return nullptr;
    const auto& chats = App::_I_().config->chats;
    auto it = chats.find(static_cast<std::uint32_t>(id));
    return it == chats.end() ? nullptr : it->second;
}
} // namespace

ChatPackComponent::ChatPackComponent(BuyAction buy, platform::FrameClock& clock) : buy_(std::move(buy)) {
    setName("chatPack");
    bg_ = UIImages::plate("popup_bg", WIDTH, HEIGHT);
    bg_->setTouchable(true);
    addChild(bg_);

    title_ = MyLabel::create();
    title_->setName("title");
    title_->style(UITheme::TEXT_FORMAT_18);
    title_->setTouchable(false);
    title_->setY(TITLE_Y);
    addChild(title_);

    grid_ = EmojiRowComponent::create(clock);
    grid_->setPosition((WIDTH - EmojiRowComponent::WIDTH) / 2, CONTENT_Y);
    grid_->setVisible(false);
    addChild(grid_);

    price_ = std::make_shared<GoldComponent>();
    price_->setName("price");
    price_->setTouchable(false);
    price_->value("0");
    price_->setY(PRICE_Y);
    addChild(price_);

    buyBtn_ = MyTextureButton::fromName("buy-btn");
    buyBtn_->setName("buy");
    addChild(buyBtn_);
    // The button is validated first because its height is measured just below.
    buyBtn_->validate();
    // A button picture taller than the room under the price is drawn smaller.
    const float room = HEIGHT - BUTTON_BOTTOM_GAP - (PRICE_Y + price_->height() + PRICE_GAP);
    const float natural = buyBtn_->height();
    // With a room of 40 and a picture 50 high the scale is 0.8. A room of zero or less leaves the
    // button at its natural size.
    if (natural > room && room > 0) buyBtn_->setScale(room / natural);
    buyBtn_->setPosition(std::floor((WIDTH - buyBtn_->width()) / 2), HEIGHT - BUTTON_BOTTOM_GAP - buyBtn_->height());
}

void ChatPackComponent::clearRows() {
    for (auto& row : rows_) row->removeFromParent(true);
    rows_.clear();
}

void ChatPackComponent::showRows(const std::vector<std::shared_ptr<const ChatDataModel>>& chats) {
    // Emptied as well as hidden, so no emojis of an earlier pack stay in the grid.
    grid_->updateEmojis({});
    grid_->setVisible(false);
    clearRows();
    float y = CONTENT_Y;
    for (const auto& chat : chats) {
        auto row = ChatRowComponent::create();
        row->updateData(chat->text.value_or(""));
        row->setPosition((WIDTH - ChatRowComponent::WIDTH) / 2, y);
        // A pack with more phrases than the card holds shows those that fit above the price.
        row->setVisible(y + ChatRowComponent::HEIGHT <= PRICE_Y);
        y += ChatRowComponent::HEIGHT + ROW_GAP;
        rows_.push_back(row);
        addChild(row);
    }
}

void ChatPackComponent::showGrid(const std::vector<std::shared_ptr<const ChatDataModel>>& chats) {
    clearRows();
    grid_->updateEmojis(chats);
    grid_->setVisible(true);
    // Likewise the cells of a grid taller than the room above the price.
    for (const auto& cell : grid_->cells()) cell->setVisible(CONTENT_Y + cell->y() + cell->height() <= PRICE_Y);
}

void ChatPackComponent::updateData(const ChatPackDataModel& pack, const std::vector<std::int32_t>& owned) {
    packId_ = pack.id;
    title_->setText(pack.title.value_or(""));
    centreLabelIn(*title_, TITLE_MARGIN, WIDTH - 2 * TITLE_MARGIN);

    int ownedCount = 0;
    std::vector<std::shared_ptr<const ChatDataModel>> chats;
    emojiPack_ = false;
    for (const std::int32_t id : pack.chatIDs) {
        // Counted before the config lookup, so an owned id counts even when the config has no chat
        // for it.
        if (std::find(owned.begin(), owned.end(), id) != owned.end()) ++ownedCount;
        auto chat = chatOfConfig(id);
        if (!chat) continue;
        // One emoji is enough to show the whole pack as a grid.
        emojiPack_ = emojiPack_ || chat->isEmoji;
        chats.push_back(std::move(chat));
    }

    // The pack of an earlier redraw must not be bought from this one.
    buyBtn_->removeEventListener(buyListener_);
    buyListener_ = 0;

    if (emojiPack_)
        showGrid(chats);
    else
        showRows(chats);

    // A single owned chat marks the whole pack as owned: with chats 4, 5 and 6 and owned {5}, the
    // count is 1 and both price and button are hidden.
    owned_ = ownedCount > 0;
    price_->setVisible(!owned_);
    buyBtn_->setVisible(!owned_);
    // The old listener is already gone, so an owned pack is left with no buy action.
    if (owned_) return;
    price_->value(std::to_string(pack.price));
    price_->updateOrientation();
    // Follows the new value and orientation because both can change the price's width. The price
    // is centred over the button, whose scaled width is used.
    price_->setX(std::floor(buyBtn_->x() + (buyBtn_->width() - price_->width()) / 2));
    // Copied into the listener so that a press buys the pack this redraw showed.
    const std::uint32_t id = pack.id;
    buyListener_ = buyBtn_->addEventListener(platform::Button::TRIGGERED, [this, id](platform::Event&) {
        if (buy_) buy_(id);
    });
}

void ChatPackComponent::dispose() {
    // The listener captures this, so it is taken off the button before the card is torn down.
    if (buyBtn_) buyBtn_->removeEventListener(buyListener_);
    buyListener_ = 0;
    clearRows();
    platform::Container::dispose();
}
