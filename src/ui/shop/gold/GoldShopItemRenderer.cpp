/*
 * Hosts one pack card in a fixed-size list cell, refilling it on each commit and centring it again
 * because its height follows the discount.
 */
#include "ui/shop/gold/GoldShopItemRenderer.h"

#include <cmath>

GoldShopItemRenderer::GoldShopItemRenderer(GoldShopRow::Buy buy, GoldShopRow::PercentageQuery percentage) {
    row_ = GoldShopRow::create(std::move(buy), std::move(percentage));
    addChild(row_);
    setSize(GoldShopRow::WIDTH, GoldShopRow::DISCOUNT_HEIGHT);
}

void GoldShopItemRenderer::commitData() {
    const auto* pack = std::any_cast<std::shared_ptr<const GoldDataModel>>(&data());
    if (pack && *pack) row_->updateData(**pack);
    // A plain card stands at (303 - 275) / 2 = 14, a discounted one at 0.
    row_->setY(std::floor((GoldShopRow::DISCOUNT_HEIGHT - row_->height()) / 2));
    setSize(GoldShopRow::WIDTH, GoldShopRow::DISCOUNT_HEIGHT);
}
