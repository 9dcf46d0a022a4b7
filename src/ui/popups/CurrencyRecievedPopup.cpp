/*
 * Shows a title, a picture, a message and one centred OK button, relying on the base class to
 * build the parts and stack the texts.
 */
#include "ui/popups/CurrencyRecievedPopup.h"

#include <algorithm>
#include <cmath>

#include "ui/UITheme.h"

CurrencyRecievedPopup::CurrencyRecievedPopup(const std::string& msg, const std::string& title,
                                             const std::string& iconName, Callback closeCallback, float maxWidth)
    : MessagePopup(msg, title, maxWidth, UITheme::TEXT_FORMAT_25, iconName.empty() ? "NoTextureTexture" : iconName) {
    auto ok = addButton("ok-btn", std::move(closeCallback));
    ok->setPivotX(std::floor(ok->width() / 2));
    updateOrientation();
}

void CurrencyRecievedPopup::updateOrientation() {
    // Texts 300 wide give 40 + 360 = 400, and texts 500 wide give 540.
    const float w = 40 + std::max(textsWidth(), 360.0f);
    placeTexts(w);
    auto& ok = buttons_[0];
    ok->setPosition(std::floor(w / 2), buttonsTop());
    // The 100 is five gaps of 20. picture_ needs no null check, because the constructor replaces
    // an empty icon name with a fallback texture name.
    setSize(w, 100 + title_->height() + picture_->height() + message_->height() + ok->height());
}
