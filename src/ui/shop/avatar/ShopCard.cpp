/*
 * Builds the parts of a shop card in drawing order, plate first and button last, and gives derived
 * cards the helpers that place price and button. Derived cards call these again after changing a
 * picture or text, since both measure what is shown.
 */
#include "ui/shop/avatar/ShopCard.h"

#include "ui/component/UIImages.h"

ShopCard::ShopCard(float width, float height, const std::string& picture, const std::string& button,
                   float buttonWidth)
    : width_(width), height_(height), buttonWidth_(buttonWidth) {
    bg_ = UIImages::plate("popup_bg", width, height);
    bg_->setName("popup_bg");
    bg_->setLayoutRole(platform::LayoutRole::Backdrop);
    bg_->setTouchable(false);
    addChild(bg_);
    picture_ = UIImages::image(picture);
    picture_->setName("picture");
    picture_->setTouchable(false);
    addChild(picture_);
    price_ = std::make_shared<GoldComponent>();
    price_->setName("price");
    price_->setTouchable(false);
    addChild(price_);
    button_ = MyTextureButton::fromName(button);
    button_->setName(button);
    addChild(button_);
}

void ShopCard::faceReader() {
    const bool rtl = uiDirection().orientation < 0;
    // Mirroring alone would draw the card from 0 to -width; moving it by width_ brings it back
    // over its own box.
    setScaleX(rtl ? -1.f : 1.f);
    setX(rtl ? width_ : 0);
}

void ShopCard::placePrice(float top) {
    price_->updateOrientation();
    price_->setPosition(centre(price_->width()), std::floor(top));
}

void ShopCard::placeButton(float bottomMargin) {
    // width() includes the scale, so it is reset before measuring. A 200-wide picture fitted to
    // 150 needs 0.75; measured while already scaled it would read 150 and get a scale of 1.
    button_->setScale(1);
    const float drawn = button_->width();
    // A button without width keeps scale 1, which avoids a division by zero.
    if (drawn > 0) button_->setScale(buttonWidth_ / drawn);
    // In the card's units, the button's scale included.
    button_->setPosition(centre(button_->width()), std::floor(height_ - bottomMargin - button_->height()));
}
