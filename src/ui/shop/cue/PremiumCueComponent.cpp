/*
 * Gives a cue shop row one button and a price label, both driven by state_. updateRow picks the
 * button's texture, shows or hides the price and attaches the deal of that state;
 * setExtraComponentsPositions then places both from their current sizes. attach only adds a
 * listener and overwrites action_, so detachAction has to run before another updateRow, or the old
 * listener would stay and one press would run two deals.
 */
#include "ui/shop/cue/PremiumCueComponent.h"

#include <cmath>
#include <string>

#include "platform/controls/Button.h"
#include "ui/component/UIImages.h"

PremiumCueComponent::PremiumCueComponent(std::optional<CueDataModel> cueData, std::weak_ptr<ICuesDeals> callbacks)
    : CueShopRow(std::move(cueData), std::move(callbacks)) {
    setName("PremiumCueComponent");
}

std::shared_ptr<PremiumCueComponent> PremiumCueComponent::create(std::optional<CueDataModel> cueData,
                                                                 std::weak_ptr<ICuesDeals> callbacks) {
    return CueComponent::make<PremiumCueComponent>(std::move(cueData), std::move(callbacks));
}

void PremiumCueComponent::initializeComponents() {
    CueShopRow::initializeComponents();
    button_ = MyTextureButton::fromName("recharge-btn");
    button_->setName("cueBtn");
    addChild(button_);
    price_ = std::make_shared<GoldComponent>();
    price_->setName("price");
    price_->setTouchable(false);
    addChild(price_);
}

void PremiumCueComponent::updateComponentsOrientation() {
    CueShopRow::updateComponentsOrientation();
    price_->updateOrientation();
}

void PremiumCueComponent::detachAction() {
    // A handle of 0 means no listener. Resetting it makes a second call harmless, and the button_
    // test covers a call made before initializeComponents.
    if (action_ && button_) button_->removeEventListener(action_);
    action_ = 0;
}

void PremiumCueComponent::attach(Deal deal) {
    // The listener keeps its own copy of deal but a plain this, so it must not outlive the row;
    // dispose removes it through the stored handle.
    action_ = button_->addEventListener(platform::Button::TRIGGERED, [this, deal](platform::Event&) { runDeal(deal); });
}

void PremiumCueComponent::updateRow(const CueDataModel& cueData_, const UserCueDataModel&) {
    const char* picture = "recharge-btn";
    switch (state_) {
    case State::NotOwned: picture = "buy-btn"; break;
    case State::Depleted: picture = "recharge-btn"; break;
    case State::Current: picture = "owned-btn"; break;
    case State::Usable: picture = "use-btn"; break;
    }
    const auto texture = UIImages::texture(picture);
    button_->setTexture(platform::ButtonState::Up, texture);
    button_->setTexture(platform::ButtonState::Down, texture);
    // Validating now, not at some later pass, lets the positioning code read the size that belongs
    // to the new texture.
    button_->invalidate();
    button_->validate();
    price_->setVisible(state_ == State::NotOwned);
    if (state_ == State::NotOwned) price_->value(std::to_string(cueData_.price));
    // The owned mark only clicks.
    if (state_ == State::NotOwned) attach(Deal::Buy);
    if (state_ == State::Depleted) attach(Deal::Recharge);
    if (state_ == State::Usable) attach(Deal::Equip);
}

void PremiumCueComponent::setExtraComponentsPositions() {
    CueShopRow::setExtraComponentsPositions();
    const float w = button_->width(), h = button_->height();
    const float x = trailingX(w);
    if (state_ == State::NotOwned) {
        // The buy button is lowered and the price is centred in the space above it, between the
        // row's top and y. Across, the price is centred on the button: a 90 wide price over a 150
        // wide button starts 30 to the right of x.
        const float y = HEIGHT - BUY_BOTTOM - h;
        button_->setPosition(x, y);
        const float pw = price_->width(), ph = price_->height();
        price_->setPosition(x + std::floor((w - pw) / 2), std::floor((y - ph) / 2));
    } else {
        button_->setPosition(x, std::floor((HEIGHT - h) / 2));
    }
}

void PremiumCueComponent::dispose() {
    // Comes before the base class's disposal, while the button can still give up its listener.
    detachAction();
    CueShopRow::dispose();
}
