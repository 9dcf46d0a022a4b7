#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/anim/FrameClock.h"
#include "platform/controls/ListItemRenderer.h"
#include "ui/shop/chat/ChatPackComponent.h"

// A row of the chat-pack list: one `ChatPackComponent`, given the row's pack
// (a `std::shared_ptr<const ChatPackDataModel>`) and the screen's owned chat
// ids each time the row is filled. The row measures as the card; given a
// larger size by the list, it centres the card in it.
class ChatItemRenderer : public platform::ListItemRenderer {
public:
    using OwnedChats = std::shared_ptr<const std::vector<std::int32_t>>;
    ChatItemRenderer(OwnedChats owned, ChatPackComponent::BuyAction buy,
                     platform::FrameClock& clock = platform::FrameClock::main());
    static std::shared_ptr<ChatItemRenderer> create(OwnedChats owned, ChatPackComponent::BuyAction buy,
                                                    platform::FrameClock& clock = platform::FrameClock::main()) {
        return std::make_shared<ChatItemRenderer>(std::move(owned), std::move(buy), clock);
    }
    const ChatPackComponentPtr& card() const { return card_; }

protected:
    void commitData() override;
    void draw() override;

private:
    OwnedChats owned_;
    ChatPackComponentPtr card_;
};
