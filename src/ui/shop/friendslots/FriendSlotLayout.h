#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "data/model/FriendSlotDataModel.h"
#include "ui/component/MyLabel.h"
#include "ui/shop/avatar/ShopCard.h"

// One card of the friend-limit shop, 205 x 290: the pack's title ("30
// FRIENDS LIMIT"), its picture and, only while the pack would raise the
// player's limit, its price and the buy button, which calls the shop's
// purchase action with the pack's id at once.
class FriendSlotLayout : public ShopCard {
public:
    static constexpr float WIDTH = 205, HEIGHT = 290;
    static constexpr float TITLE_TOP = 16;
    // The picture stands on this line whatever its size.
    static constexpr float PICTURE_BOTTOM = 176;
    static constexpr float PRICE_TOP = 184, BUTTON_WIDTH = 150, BUTTON_BOTTOM = 12;

    using BuyCallback = std::function<void(std::uint32_t packId)>;

    // Price and buy are offered only against a known current pack of a
    // smaller capacity.
    static bool offersPurchase(const FriendSlotDataModel* currentPack, const FriendSlotDataModel& pack);

    explicit FriendSlotLayout(BuyCallback buyCallback);
    static std::shared_ptr<FriendSlotLayout> create(BuyCallback buyCallback) {
        return std::make_shared<FriendSlotLayout>(std::move(buyCallback));
    }

    // Shows the pack against the friends service's current pack.
    void updateData(const FriendSlotDataModel& pack);

    void dispose() override;

    std::uint32_t packId() const { return packId_; }
    const MyLabelPtr& title() const { return title_; }
    const MyTextureButtonPtr& buyButton() const { return button_; }

private:
    void layout();

    BuyCallback buyCallback_;
    MyLabelPtr title_;
    std::uint32_t packId_ = 0;
};
using FriendSlotLayoutPtr = std::shared_ptr<FriendSlotLayout>;
