/*
 * Adapts a list item to a FriendSlotLayout card. Each commitData reads the pack from the item,
 * builds the card the first time and afterwards only refreshes it, so a recycled renderer keeps
 * its one card.
 */
#include "ui/shop/friendslots/FriendSlotsItemRenderer.h"

#include "platform/events/Event.h"

FriendSlotsItemRenderer::FriendSlotsItemRenderer(FriendSlotLayout::BuyCallback buyCallback)
    : buy_(std::move(buyCallback)) {
    setName("FriendSlotsItemRenderer");
    setSize(FriendSlotLayout::WIDTH, FriendSlotLayout::HEIGHT);
}

const FriendSlotDataModel* FriendSlotsItemRenderer::pack() const {
    // The pointer form of any_cast gives null instead of throwing when the item is empty or of
    // another type. The match is exact: a shared_ptr to a non-const model would not be found.
    const auto* item = std::any_cast<std::shared_ptr<const FriendSlotDataModel>>(&data());
    return item ? item->get() : nullptr;
}

void FriendSlotsItemRenderer::commitData() {
    const FriendSlotDataModel* p = pack();
    // Without a pack, a card made earlier keeps its content.
    if (!p) return;
    if (!card_) {
        card_ = FriendSlotLayout::create(buy_);
        addChild(card_);
    }
    card_->updateData(*p);
    card_->faceReader();
}

void FriendSlotsItemRenderer::selectionChanged() {
    platform::Event e("change");
    dispatchEvent(e);
}
