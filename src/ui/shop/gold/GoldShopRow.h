#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "data/model/GoldDataModel.h"
#include "platform/display/Container.h"
#include "platform/display/Image.h"
#include "ui/component/MyLabel.h"
#include "ui/component/MyTextureButton.h"

// One gold pack's card: the amount on its plate, the pack's picture, the
// price in Toman and the buy button. While the percentage query answers
// above 0 the price is struck out, the reduced price stands under it and the
// card grows by 28, the buy button moving down with it.
class GoldShopRow : public platform::Container {
public:
    using Buy = std::function<void(std::int32_t packId)>;
    using PercentageQuery = std::function<std::int32_t()>;

    static constexpr float WIDTH = 185;
    static constexpr float HEIGHT = 275;
    static constexpr float DISCOUNT_HEIGHT = 303;

    // `percentage` may be empty: the card then never shows a discount.
    GoldShopRow(Buy buy, PercentageQuery percentage);
    static std::shared_ptr<GoldShopRow> create(Buy buy, PercentageQuery percentage) {
        return std::make_shared<GoldShopRow>(std::move(buy), std::move(percentage));
    }

    float width() override { return WIDTH; }
    float height() override { return discounted_ ? DISCOUNT_HEIGHT : HEIGHT; }

    // Shows the pack and reads the percentage again.
    void updateData(const GoldDataModel& pack);

    // The price at `percentage` off, to the nearest whole number with halves
    // going up. The percentage is the panel's, never outside 0..100.
    static std::int64_t reducedPrice(std::int32_t price, std::int32_t percentage);

    bool isDiscounted() const { return discounted_; }
    std::int32_t packId() const { return pack_.id; }
    const std::shared_ptr<MyLabel>& amountLabel() const { return amount_; }
    const std::shared_ptr<MyLabel>& priceLabel() const { return price_; }
    const std::shared_ptr<MyLabel>& reducedLabel() const { return reduced_; }
    const std::shared_ptr<platform::Image>& strike() const { return strike_; }
    const std::shared_ptr<MyTextureButton>& buyButton() const { return buyBtn_; }
    void dispose() override;

private:
    void layout();

    Buy buy_;
    PercentageQuery percentage_;
    GoldDataModel pack_;
    bool discounted_ = false;
    std::shared_ptr<platform::Image> bg_, plateBg_, picture_, strike_;
    std::shared_ptr<platform::Container> plate_, priceLine_;
    std::shared_ptr<MyLabel> amount_, price_, currency_, reduced_;
    std::shared_ptr<MyTextureButton> buyBtn_;
};
using GoldShopRowPtr = std::shared_ptr<GoldShopRow>;
