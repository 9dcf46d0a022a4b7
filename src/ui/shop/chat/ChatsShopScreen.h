#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/controls/List.h"
#include "ui/shop/ShopScreen.h"

// The chat-pack shop: every pack of the configuration as a card in one
// sideways list under the top bar. It asks for the chats the player owns
// when it is built and keeps their ids in one list that every card reads
// when it draws; an answer's "ch" refills that list. Kept in history, so the
// gold and energy shops opened from its widgets come back to it, and it
// redraws from the list it holds without asking again.
class ChatsShopScreen : public ShopScreen {
public:
    static constexpr float LIST_TOP = 133, GAP = 7;

    ChatsShopScreen();

    void initialize() override;
    void onStageResize(const platform::Event* resize = nullptr) override;
    // The widgets, and every card drawn again from the owned list.
    void updateData() override;

    // Loads the ids of the chats the player owns.
    void getChats();
    // Buys a pack after the purchase confirmation (the cards' buy action).
    void buyChatPack(std::uint32_t packId);
    // With a list under "ch": the owned list becomes its entries, in order.
    void pullChatbubbles(const nlohmann::json& answer);

    const std::vector<std::int32_t>& ownedChats() const { return *owned_; }
    const std::shared_ptr<platform::List>& packList() const { return list_; }

private:
    // Sends the confirmed purchase; a network failure's retry asks again
    // and sends the same key.
    void sendPurchase(std::uint32_t packId, const std::string& purchaseKey);
    void layoutList();

    // Made once and never replaced: the cards hold it.
    std::shared_ptr<std::vector<std::int32_t>> owned_ = std::make_shared<std::vector<std::int32_t>>();
    std::shared_ptr<platform::List> list_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
