/*
 * Assembles a fixed-size card from one pack and reports a press of its button with the pack's id.
 * Construction has two steps: the constructor only stores its arguments, and create() then builds
 * the children, so cards should come from create(). The badge is optional and added later.
 * Disposal cuts the link to the buyer's callback.
 */
#include "ui/shop/EnergyShopComponent.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/controls/Button.h"
#include "ui/UITheme.h"
#include "ui/component/UIImages.h"

EnergyShopComponent::EnergyShopComponent(EnergyDataModel pack, Buy onBuy)
    : pack_(pack), onBuy_(std::move(onBuy)) {
    setName("EnergyShopComponent");
}

std::shared_ptr<EnergyShopComponent> EnergyShopComponent::create(EnergyDataModel pack, Buy onBuy) {
    auto card = std::make_shared<EnergyShopComponent>(pack, std::move(onBuy));
    card->build();
    return card;
}

void EnergyShopComponent::build() {
    auto bg = UIImages::plate("popup_bg", WIDTH, HEIGHT);
    bg->setName("background");
    bg->setLayoutRole(platform::LayoutRole::Backdrop);
    addChild(bg);

    auto strip = UIImages::plate("popup_bg", STRIP_W, STRIP_H);
    strip->setName("strip");
    strip->setLayoutRole(platform::LayoutRole::Backdrop);
    strip->setPosition(std::floor((WIDTH - STRIP_W) / 2), STRIP_Y);
    addChild(strip);

    profit_ = MyLabel::create(std::to_string(pack_.profit));
    profit_->setName("profit");
    profit_->style(UITheme::TEXT_FORMAT_LIGHT_GREEN);
    profit_->textHorizontalAlign("center");
    profit_->setWidth(STRIP_W);
    profit_->setTouchable(false);
    profit_->setPosition(std::floor((WIDTH - STRIP_W) / 2), PROFIT_Y);
    addChild(profit_);

    picture_ = UIImages::image("energyPack-" + std::to_string(pack_.id));
    picture_->setName("picture");
    const float pw = picture_->width(), ph = picture_->height();
    // The cap of 1 keeps small pictures from being enlarged: 330 by 128 gives 0.5, while 100 by
    // 100 stays at 1. An empty picture also keeps 1, which avoids dividing by zero.
    const float scale = (pw > 0 && ph > 0) ? std::min({1.0f, PICTURE_MAX_W / pw, PICTURE_MAX_H / ph}) : 1.0f;
    picture_->setScale(scale);
    // Uses the size read before scaling, times the scale. A picture 128 high at scale 1 starts at
    // 49 and ends at 177, between the strip's end at 42 and the price at 183.
    picture_->setPosition(std::floor(WIDTH / 2 - pw * scale / 2), std::floor(HEIGHT / 2 - PICTURE_RISE - ph * scale / 2));
    addChild(picture_);

    price_ = std::make_shared<GoldComponent>();
    price_->setName("price");
    price_->value(std::to_string(pack_.price));
    // The amount is set first because centring needs the width it gives.
    price_->setPosition(std::floor((WIDTH - price_->width()) / 2), PRICE_Y);
    addChild(price_);

    buy_ = MyTextureButton::fromName("buy-btn");
    buy_->setName("buy-btn");
    buy_->validate();
    buy_->setPosition(std::floor((WIDTH - buy_->width()) / 2), HEIGHT - BUTTON_BOTTOM - buy_->height());
    const std::uint32_t id = pack_.id;
    buyTap_ = buy_->addEventListener(platform::Button::TRIGGERED, [this, id](platform::Event&) {
        if (onBuy_) onBuy_(id);
    });
    addChild(buy_);
}

void EnergyShopComponent::setTopSelling() {
    // A second call keeps the existing badge.
    if (badge_) return;
    badge_ = UIImages::image("top_selling");
    badge_->setName("top_selling");
    badge_->setLayoutRole(platform::LayoutRole::Over);
    badge_->setTouchable(false);
    // A badge 60 wide starts at 135 and ends at 195, 10 beyond the card's edge.
    badge_->setPosition(WIDTH + BADGE_OUT - badge_->width(), -BADGE_OUT);
    addChild(badge_);
}

void EnergyShopComponent::dispose() {
    if (buy_ && buyTap_) buy_->removeEventListener(buyTap_);
    buyTap_ = 0;
    // Releases whatever the callback captured; the press handler checks for an empty one.
    onBuy_ = nullptr;
    platform::Container::dispose();
}
