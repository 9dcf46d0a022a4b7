/*
 * Builds the card's display tree once, in the constructor, and refills the same labels and button
 * on each updateData call. updateData stores the pack, asks the percentage query, sets discounted_
 * and ends in layout, which reads height() and so needs that flag to be settled first. The buy
 * listener reads the stored pack at the moment of the press, so a card that has been given another
 * pack reports the one it shows now.
 */
#include "ui/shop/gold/GoldShopRow.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "App.h"
#include "data/remote/ServerDataController.h"
#include "lang/LanguageManager.h"
#include "platform/controls/Button.h"
#include "ui/UITheme.h"
#include "ui/component/UIImages.h"

namespace {
constexpr float PLATE_W = 165, PLATE_H = 48, PICTURE_W = 150, PICTURE_TOP = 66, PICTURE_H = 112;
constexpr float PRICE_Y = 184, REDUCED_Y = 210, BUY_H = 50, BUY_BOTTOM = 12;

// Rounds down to a whole coordinate: (185 - 150) / 2 = 17.5 gives 17.
float half(float v) { return std::floor(v / 2); }
void centreX(platform::DisplayObject& o, float width) { o.setX(half(width - o.width())); }
} // namespace

GoldShopRow::GoldShopRow(Buy buy, PercentageQuery percentage)
    : buy_(std::move(buy)), percentage_(std::move(percentage)) {
    bg_ = UIImages::plate("popup_bg", WIDTH, HEIGHT);
    addChild(bg_);

    plate_ = platform::Container::create();
    plateBg_ = UIImages::plate("popup_bg", PLATE_W, PLATE_H);
    plate_->addChild(plateBg_);
    amount_ = MyLabel::create();
    amount_->style(UITheme::TEXT_FORMAT_GOLD);
    amount_->setTouchable(false);
    plate_->addChild(amount_);
    plate_->setPosition(half(WIDTH - PLATE_W), 10);
    addChild(plate_);

    priceLine_ = platform::Container::create();
    price_ = MyLabel::create();
    price_->style(UITheme::TEXT_FORMAT_18);
    currency_ = MyLabel::create();
    currency_->style(UITheme::TEXT_FORMAT_18);
    strike_ = UIImages::image("price_ban");
    strike_->setTouchable(false);
    // The strike lies over the number by design.
    strike_->setLayoutRole(platform::LayoutRole::Over);
    priceLine_->addChild(price_);
    priceLine_->addChild(currency_);
    priceLine_->addChild(strike_);
    priceLine_->setTouchable(false);
    addChild(priceLine_);

    reduced_ = MyLabel::create();
    reduced_->style(UITheme::TEXT_FORMAT_GREEN_DISCOUNT);
    reduced_->setTouchable(false);
    addChild(reduced_);

    buyBtn_ = MyTextureButton::fromName("buy-btn");
    buyBtn_->setName("buy");
    // A button 100 high gets scale 0.5; the divisor is held at 1 or more so that a zero height
    // cannot divide by zero.
    buyBtn_->setScale(BUY_H / std::max(1.0f, buyBtn_->height()));
    buyBtn_->addEventListener(platform::Button::TRIGGERED, [this](platform::Event&) {
        if (buy_) buy_(pack_.id);
    });
    addChild(buyBtn_);
    // layout dereferences picture_, which only updateData creates, so the default pack is shown
    // once here.
    updateData(pack_);
}

std::int64_t GoldShopRow::reducedPrice(std::int32_t price, std::int32_t percentage) {
    const double reduced = static_cast<double>(price) * (100.0 - static_cast<double>(percentage)) / 100.0;
    return static_cast<std::int64_t>(std::floor(reduced + 0.5));
}

void GoldShopRow::updateData(const GoldDataModel& pack) {
    // Compared before pack_ is overwritten. The test for a missing picture covers the
    // constructor's call, where pack and pack_ are the same object and the ids are equal.
    const bool newPicture = !picture_ || pack.id != pack_.id;
    pack_ = pack;
    // The test driver finds a pack's buy button as "goldPack-<id>/buy".
    setName("goldPack-" + std::to_string(pack.id));
    // A profit that is infinite or not a number leaves the plate blank.
    amount_->setText(std::isfinite(pack.profit) ? ServerDataController::number(pack.profit) : std::string());
    if (newPicture) {
        if (picture_) picture_->removeFromParent(true);
        picture_ = UIImages::image("goldPack-" + std::to_string(pack.id));
        picture_->setTouchable(false);
        // Index 1 is just above the background and below the plate, labels and button.
        addChildAt(picture_, 1);
    }
    const std::string toman =
        App::hasInstance() && App::_I_().languages ? App::_I_().languages->STRINGS().currencyToman : "Toman";
    price_->setText(std::to_string(pack.price));
    currency_->setText(toman);

    const std::int32_t p = percentage_ ? percentage_() : 0;
    discounted_ = p > 0;
    reduced_->setText(discounted_ ? std::to_string(reducedPrice(pack.price, p)) : std::string());
    reduced_->setVisible(discounted_);
    strike_->setVisible(discounted_);
    layout();
}

void GoldShopRow::layout() {
    const float h = height();
    bg_->setHeight(h);

    amount_->validate();
    amount_->setPosition(half(PLATE_W - amount_->width()), half(PLATE_H - amount_->height()));

    // The pack's picture fills its box, never enlarged past its own size.
    picture_->setScale(1);
    // Measured at scale 1, since the picture may still carry the scale of an earlier layout. A 300
    // by 112 picture gets min(1, min(0.5, 1)) = 0.5.
    const float pw = std::max(1.0f, picture_->width()), ph = std::max(1.0f, picture_->height());
    picture_->setScale(std::min(1.0f, std::min(PICTURE_W / pw, PICTURE_H / ph)));
    picture_->setPosition(half(WIDTH - picture_->width()), PICTURE_TOP + half(PICTURE_H - picture_->height()));

    // The number leads: "135 Toman", and in right to left the number on the right.
    price_->validate();
    currency_->validate();
    const float space = 5, numberW = price_->width(), lineW = numberW + space + currency_->width();
    // With a number 40 wide and a currency 50 wide the line is 95: the number stands at 0 and the
    // currency at 45, or in right to left the currency at 0 and the number at 55.
    const bool rtl = uiDirection().orientation < 0;
    price_->setPosition(rtl ? lineW - numberW : 0, 0);
    currency_->setPosition(rtl ? 0 : numberW + space, 0);
    strike_->setScale(1);
    // The extra 8 and the x of -4 below let the strike stick out 4 on both sides of the number.
    strike_->setWidth(numberW + 8);
    strike_->setHeight(std::min(strike_->height(), price_->height()));
    strike_->setPosition(price_->x() - 4, half(price_->height() - strike_->height()));
    priceLine_->setPosition(half(WIDTH - lineW), PRICE_Y);

    reduced_->validate();
    reduced_->setPosition(half(WIDTH - reduced_->width()), REDUCED_Y);

    centreX(*buyBtn_, WIDTH);
    // For a button 50 high this is 213 on a plain card and 241 on a discounted one.
    buyBtn_->setY(h - BUY_BOTTOM - buyBtn_->height());
}

void GoldShopRow::dispose() {
    // The buy listener tests buy_ before calling it, so a press after this does nothing.
    buy_ = nullptr;
    percentage_ = nullptr;
    platform::Container::dispose();
}
