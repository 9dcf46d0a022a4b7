/*
 * Wraps one chat-pack card as a list row. The card is made with the row and refilled from the
 * row's data, while draw keeps it centred in whatever size the list gives.
 */
#include "ui/shop/chat/ChatItemRenderer.h"

#include <cmath>

#include "data/model/ChatPackDataModel.h"

ChatItemRenderer::ChatItemRenderer(OwnedChats owned, ChatPackComponent::BuyAction buy, platform::FrameClock& clock)
    : owned_(std::move(owned)) {
    card_ = ChatPackComponent::create(std::move(buy), clock);
    addChild(card_);
    setMeasuredSize(ChatPackComponent::WIDTH, ChatPackComponent::HEIGHT);
}

void ChatItemRenderer::draw() {
    platform::ListItemRenderer::draw();
    // Set again after the base draw so that the card's fixed size is the measure that stands.
    setMeasuredSize(ChatPackComponent::WIDTH, ChatPackComponent::HEIGHT);
    // A list taller than the card gives every row its height: the card stands in its middle.
    card_->setPosition(std::floor((actualWidth() - ChatPackComponent::WIDTH) / 2),
                       std::floor((actualHeight() - ChatPackComponent::HEIGHT) / 2));
}

void ChatItemRenderer::commitData() {
    const auto* pack = std::any_cast<std::shared_ptr<const ChatPackDataModel>>(&data());
    // Without a pack the card keeps what it last showed.
    if (!pack || !*pack) return;
    static const std::vector<std::int32_t> none;
    card_->updateData(**pack, owned_ ? *owned_ : none);
}
