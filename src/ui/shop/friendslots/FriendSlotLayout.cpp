/*
 * Draws one friend-slot pack as a card and reports a press on its buy button. The constructor
 * builds the title and the listener once; updateData can then be called repeatedly to show another
 * pack, and ends in layout because the new texts and picture may change sizes. The price and the
 * button are shown or hidden together by offersPurchase.
 */
#include "ui/shop/friendslots/FriendSlotLayout.h"

#include <cmath>
#include <string>

#include "App.h"
#include "engine/friends/FriendsManager.h"
#include "lang/LanguageManager.h"
#include "lang/Strings.h"
#include "platform/controls/Button.h"
#include "ui/UITheme.h"
#include "ui/component/UIImages.h"

namespace {
std::string foldPackageText() {
    // Falls back to the English text when there is no app or no language manager, so a card can be
    // built without them.
    if (App::hasInstance() && App::_I_().languages) return App::_I_().languages->STRINGS().foldPackage;
    return Strings::english().foldPackage;
}
} // namespace

bool FriendSlotLayout::offersPurchase(const FriendSlotDataModel* currentPack, const FriendSlotDataModel& pack) {
    // An equal capacity is not offered: against a current pack of 30, a pack of 50 is offered and
    // another of 30 is not. An unknown current pack offers nothing.
    return currentPack && currentPack->capacity < pack.capacity;
}

FriendSlotLayout::FriendSlotLayout(BuyCallback buyCallback)
    : ShopCard(WIDTH, HEIGHT, "friendSlot-2", "buy-btn", BUTTON_WIDTH), buyCallback_(std::move(buyCallback)) {
    setName("FriendSlotLayout");
    title_ = MyLabel::create();
    title_->setName("title");
    title_->style(UITheme::TEXT_FORMAT_18);
    title_->setWidth(WIDTH);
    title_->textHorizontalAlign("center");
    title_->setTouchable(false);
    addChild(title_);
    // packId_ is read at the press, not when the listener is added, so a reused card reports the
    // pack it shows now.
    button_->addEventListener(platform::Button::TRIGGERED, [this](platform::Event&) {
        if (buyCallback_) buyCallback_(packId_);
    });
    layout();
}

void FriendSlotLayout::updateData(const FriendSlotDataModel& pack) {
    packId_ = pack.id;
    setName("friend-slot-card-" + std::to_string(packId_));
    title_->setText(std::to_string(pack.capacity) + " " + foldPackageText());
    price_->value(std::to_string(pack.price));
    picture_->setTexture(UIImages::texture("friendSlot-" + std::to_string(packId_)));
    // Takes the new texture's size before layout, which works out the picture's top from its
    // height.
    picture_->readjustSize();
    auto friends = FriendsManager::instance();
    // A missing friends service is treated like an unknown current pack, which hides both price
    // and button.
    const auto current = friends ? friends->crrSlotPack() : nullptr;
    const bool offered = offersPurchase(current.get(), pack);
    price_->setVisible(offered);
    button_->setVisible(offered);
    layout();
}

void FriendSlotLayout::layout() {
    title_->validate();
    title_->setPosition(0, TITLE_TOP);
    // The bottom edge is fixed, so a picture 120 high gets its top at 176 - 120 = 56.
    picture_->setPosition(centre(picture_->width()), std::floor(PICTURE_BOTTOM - picture_->height()));
    placePrice(PRICE_TOP);
    placeButton(BUTTON_BOTTOM);
}

void FriendSlotLayout::dispose() {
    // A press that still arrives after this finds no callback and does nothing.
    buyCallback_ = nullptr;
    platform::Container::dispose();
}
