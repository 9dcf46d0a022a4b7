#pragma once
#include <memory>

#include "data/model/FriendSlotDataModel.h"
#include "platform/controls/ListItemRenderer.h"
#include "ui/shop/friendslots/FriendSlotLayout.h"

// A card of the friend-limit list: one FriendSlotLayout, made on first use
// with the shop's purchase action and redrawn at every (re)assignment from
// the item, a catalogue record (`std::shared_ptr<const FriendSlotDataModel>`).
class FriendSlotsItemRenderer : public platform::ListItemRenderer {
public:
    explicit FriendSlotsItemRenderer(FriendSlotLayout::BuyCallback buyCallback);
    static std::shared_ptr<FriendSlotsItemRenderer> create(FriendSlotLayout::BuyCallback buyCallback) {
        return std::make_shared<FriendSlotsItemRenderer>(std::move(buyCallback));
    }
    std::string kind() const override { return "FriendSlotsItemRenderer"; }

    const FriendSlotDataModel* pack() const;
    const FriendSlotLayoutPtr& card() const { return card_; }

protected:
    void commitData() override;
    void selectionChanged() override;

private:
    FriendSlotLayout::BuyCallback buy_;
    FriendSlotLayoutPtr card_;
};
