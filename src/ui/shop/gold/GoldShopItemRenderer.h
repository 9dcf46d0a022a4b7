#pragma once
#include <memory>

#include "platform/controls/ListItemRenderer.h"
#include "ui/shop/gold/GoldShopRow.h"

// The pack list's renderer: one `GoldShopRow`, filled from its item (a
// `std::shared_ptr<const GoldDataModel>`) whenever the item changes or the
// list redraws. It is as wide as the card and as high as a discounted one,
// with the card centred in it, so cards of both heights line up on their middles.
class GoldShopItemRenderer : public platform::ListItemRenderer {
public:
    GoldShopItemRenderer(GoldShopRow::Buy buy, GoldShopRow::PercentageQuery percentage);
    static std::shared_ptr<GoldShopItemRenderer> create(GoldShopRow::Buy buy,
                                                        GoldShopRow::PercentageQuery percentage) {
        return std::make_shared<GoldShopItemRenderer>(std::move(buy), std::move(percentage));
    }
    std::string kind() const override { return "GoldShopItemRenderer"; }
    const GoldShopRowPtr& row() const { return row_; }

protected:
    void commitData() override;

private:
    GoldShopRowPtr row_;
};
