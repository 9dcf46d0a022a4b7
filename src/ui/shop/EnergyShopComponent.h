#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "data/model/EnergyDataModel.h"
#include "platform/display/Container.h"
#include "platform/display/Image.h"
#include "ui/component/GoldComponent.h"
#include "ui/component/MyLabel.h"
#include "ui/component/MyTextureButton.h"

// One energy pack's card: the energy it gives, its picture, its price in
// gold and a buy button that calls back with the pack's id.
class EnergyShopComponent : public platform::Container {
public:
    using Buy = std::function<void(std::uint32_t packId)>;
    static constexpr float WIDTH = 185, HEIGHT = 277;
    static constexpr float STRIP_W = 169, STRIP_H = 36, STRIP_Y = 6, PROFIT_Y = 8;
    static constexpr float PICTURE_RISE = 25, PRICE_Y = 183, BUTTON_BOTTOM = 21, BADGE_OUT = 10;
    // The picture is scaled down to fit between the strip and the price.
    static constexpr float PICTURE_MAX_W = 165, PICTURE_MAX_H = 128;

    EnergyShopComponent(EnergyDataModel pack, Buy onBuy);
    static std::shared_ptr<EnergyShopComponent> create(EnergyDataModel pack, Buy onBuy);

    // Adds the "top_selling" badge over the card's top-right corner.
    void setTopSelling();

    float width() override { return WIDTH; }
    float height() override { return HEIGHT; }
    void dispose() override;

    const EnergyDataModel& pack() const { return pack_; }
    const MyLabelPtr& profit() const { return profit_; }
    const std::shared_ptr<platform::Image>& picture() const { return picture_; }
    const std::shared_ptr<GoldComponent>& price() const { return price_; }
    const MyTextureButtonPtr& buyButton() const { return buy_; }
    // The badge, or null.
    const std::shared_ptr<platform::Image>& badge() const { return badge_; }

private:
    void build();

    EnergyDataModel pack_;
    Buy onBuy_;
    MyLabelPtr profit_;
    std::shared_ptr<platform::Image> picture_;
    std::shared_ptr<GoldComponent> price_;
    MyTextureButtonPtr buy_;
    std::shared_ptr<platform::Image> badge_;
    platform::ListenerHandle buyTap_ = 0;
};
