/*
 * Draws one avatar's card and ties its single button to the deal that fits its state. Each
 * updateData works out the state from the owned list and the player's record, then changes
 * picture, price, button and listener together and lays the card out again. A press goes through
 * the weak deals_ pointer to buy or equip, so the card never keeps its shop alive. action_ is the
 * shared state: it is non-zero exactly while a listener is attached.
 */
#include "ui/shop/avatar/AvatarComponent.h"

#include <algorithm>
#include <string>

#include "App.h"
#include "data/user/UserDataContext.h"
#include "platform/controls/Button.h"
#include "ui/component/UIImages.h"

namespace {
// Gives 0 while there is no app, user or user record, so the card can still be drawn then.
std::uint32_t currentAvatarOfPlayer() {
    if (!App::hasInstance()) return 0;
    const auto& user = App::_I_().user;
    return user && user->userData() ? user->userData()->avatarID : 0;
}
const char* buttonPicture(AvatarComponent::State s) {
    switch (s) {
    case AvatarComponent::State::Current: return "owned-btn";
    case AvatarComponent::State::Usable: return "use-btn";
    default: return "buy-btn";
    }
}
} // namespace

AvatarComponent::State AvatarComponent::stateOf(std::uint32_t id, const std::vector<std::uint32_t>& owned,
                                                std::uint32_t currentAvatar) {
    // With owned {1, 2, 3, 7} and current avatar 7, id 7 gives Current, id 2 gives Usable and id 9
    // gives NotOwned.
    if (std::find(owned.begin(), owned.end(), id) == owned.end()) return State::NotOwned;
    return id == currentAvatar ? State::Current : State::Usable;
}

AvatarComponent::AvatarComponent(std::weak_ptr<IAvatarsDiels> deals)
    : ShopCard(WIDTH, HEIGHT, "avatar-1", "buy-btn", BUTTON_WIDTH), deals_(std::move(deals)) {
    setName("AvatarComponent");
    layout();
}

void AvatarComponent::updateData(const AvatarDataModel& avatar, const std::vector<std::uint32_t>& avatarsOwned) {
    id_ = avatar.id;
    setName("avatar-card-" + std::to_string(id_));
    picture_->setTexture(UIImages::texture("avatar-" + std::to_string(id_)));
    picture_->readjustSize();
    picture_->setScale(PICTURE_SCALE);
    price_->value(std::to_string(avatar.price));
    // The old listener holds the previous id and deal, so it goes before the state changes;
    // otherwise one press could run two deals.
    detachAction();
    state_ = stateOf(id_, avatarsOwned, currentAvatarOfPlayer());
    price_->setVisible(state_ == State::NotOwned);
    const char* look = buttonPicture(state_);
    button_->setTexture(platform::ButtonState::Up, UIImages::texture(look));
    button_->setName(look);
    attachAction();
    // Comes last because the price hangs below the new picture's height and the button is scaled
    // from the width of its new texture.
    layout();
}

void AvatarComponent::detachAction() {
    if (action_ == 0) return;
    button_->removeEventListener(action_);
    action_ = 0;
}

void AvatarComponent::attachAction() {
    // No listener is attached for the current avatar, so action_ stays 0 and hasAction() is false.
    if (state_ == State::Current) return;
    const bool buying = state_ == State::NotOwned;
    const std::uint32_t id = id_;
    action_ = button_->addEventListener(platform::Button::TRIGGERED, [this, buying, id](platform::Event&) {
        auto deals = deals_.lock();
        if (!deals) return;
        // After a success the pressed action is gone until the shop's
        // refresh gives the card its new state; a later redraw's action stays.
        std::weak_ptr<AvatarComponent> card = std::static_pointer_cast<AvatarComponent>(shared_from_this());
        // A redraw between press and answer stores another handle in action_, and the comparison
        // below then leaves that newer listener alone.
        const platform::ListenerHandle pressed = action_;
        auto onSuccess = [card, pressed] {
            auto c = card.lock();
            if (c && c->action_ == pressed) c->detachAction();
        };
        if (buying)
            deals->buy(id, onSuccess);
        else
            deals->equip(id, onSuccess);
    });
}

void AvatarComponent::layout() {
    picture_->setPosition(centre(picture_->width()), PICTURE_TOP);
    placePrice(PICTURE_TOP + picture_->height() + PRICE_GAP);
    placeButton(BUTTON_BOTTOM);
}

void AvatarComponent::dispose() {
    detachAction();
    deals_.reset();
    platform::Container::dispose();
}
