/*
 * Turns a list of packs into buyable cards on a grid, giving each card its own copy of the
 * purchase callback.
 */
#include "ui/shop/EnergyContainer.h"

#include <utility>

EnergyContainer::EnergyContainer(EnergyShopComponent::Buy onBuy) : onBuy_(std::move(onBuy)) {
    setName("EnergyContainer");
}

platform::Point EnergyContainer::cardPosition(std::size_t i, std::size_t n) {
    const std::size_t column = i % COLUMNS, row = i / COLUMNS;
    const std::size_t full = n / COLUMNS * COLUMNS;
    float x = static_cast<float>(column) * STEP_X;
    if (i >= full) {
        // The last row holds r cards, centred in the four columns' width.
        const float r = static_cast<float>(n % COLUMNS);
        // The 2 is half of COLUMNS and must change with it. With 10 cards, r is 2, so cards 8 and
        // 9 sit 1 and 2 steps in.
        x = (static_cast<float>(column) + 2 - r / 2) * STEP_X;
    }
    return {x, static_cast<float>(row) * STEP_Y};
}

void EnergyContainer::updateData(const std::vector<std::shared_ptr<const EnergyDataModel>>& packs) {
    if (!cards_.empty()) return;
    // Null packs are dropped before counting, so they leave no gap and do not shift the badge.
    std::vector<const EnergyDataModel*> present;
    for (const auto& p : packs)
        if (p) present.push_back(p.get());
    for (std::size_t i = 0; i < present.size(); ++i) {
        auto card = EnergyShopComponent::create(*present[i], onBuy_);
        const auto at = cardPosition(i, present.size());
        card->setPosition(at.x, at.y);
        if (i == TOP_SELLING) card->setTopSelling();
        addChild(card);
        cards_.push_back(std::move(card));
    }
}
