#pragma once
#include <cmath>
#include <memory>
#include <string>

#include "platform/display/Container.h"
#include "platform/display/Image.h"
#include "ui/component/GoldComponent.h"
#include "ui/component/MyTextureButton.h"

// What the avatar and friend-limit cards share: the "popup_bg" plate of a
// fixed size, a picture, a gold price and one button, each centred across
// the card by the card's own layout. The button is drawn at one width
// whichever picture it shows (the shop's buttons come in two sizes).
class ShopCard : public platform::Container {
public:
    ShopCard(float width, float height, const std::string& picture, const std::string& button, float buttonWidth);

    float width() override { return width_; }
    float height() override { return height_; }

    // The shops mirror their lists for right to left so that they read from
    // the right edge; a card in such a list turns itself back.
    void faceReader();

    const std::shared_ptr<platform::Image>& picture() const { return picture_; }
    const std::shared_ptr<GoldComponent>& price() const { return price_; }

protected:
    // The x that centres a box of width `w` on the card.
    float centre(float w) const { return std::floor((width_ - w) / 2); }
    // The price re-centred with its top at `top`.
    void placePrice(float top);
    // The button at its width, centred, `bottomMargin` above the card's bottom edge.
    void placeButton(float bottomMargin);

    const float width_, height_, buttonWidth_;
    std::shared_ptr<platform::Image> bg_, picture_;
    std::shared_ptr<GoldComponent> price_;
    MyTextureButtonPtr button_;
};
