/*
 * Adapts a list item to a cue row: the factory passed in decides the row's kind, and each data
 * change is forwarded to that one row. The row is made once and reused for whatever cue the item
 * holds.
 */
#include "ui/shop/cue/CueItemRenderer.h"

#include "ui/shop/cue/PremiumCueComponent.h"
#include "ui/shop/cue/StandartCueComponent.h"

// The row starts without a cue; commitData() supplies one later.
CueItemRenderer::ItemClass CueItemRenderer::standard() {
    return [](std::weak_ptr<ICuesDeals> deals) -> std::shared_ptr<CueShopRow> {
        return StandartCueComponent::create(std::nullopt, std::move(deals));
    };
}

CueItemRenderer::ItemClass CueItemRenderer::premium() {
    return [](std::weak_ptr<ICuesDeals> deals) -> std::shared_ptr<CueShopRow> {
        return PremiumCueComponent::create(std::nullopt, std::move(deals));
    };
}

CueItemRenderer::CueItemRenderer(const ItemClass& itemClass, std::weak_ptr<ICuesDeals> dealCallbacks,
                                 std::shared_ptr<const UserCueDataModel> userCueData)
    : cues_(std::move(userCueData)) {
    setName("CueItemRenderer");
    row_ = itemClass(std::move(dealCallbacks));
    row_->setPosition(0, 0);
    addChild(row_);
    setSize(CueShopRow::WIDTH, CueShopRow::HEIGHT);
}

std::shared_ptr<const CueDataModel> CueItemRenderer::cue() const {
    // The cast needs the exact stored type: an item holding a shared_ptr to a non-const
    // CueDataModel yields null, just like an empty one.
    const auto* c = std::any_cast<std::shared_ptr<const CueDataModel>>(&data());
    return c ? *c : nullptr;
}

void CueItemRenderer::commitData() {
    auto c = cue();
    if (!c) {
        row_->setVisible(false);
        return;
    }
    // Without user data the row is drawn from a default-constructed UserCueDataModel.
    row_->updateData(*c, cues_ ? *cues_ : UserCueDataModel{});
}

void CueItemRenderer::selectionChanged() { dispatchEventWith("change"); }
