/*
 * Shows a title and a message over one centred OK button, which the constructor must add before it
 * runs the layout.
 */
#include "ui/popups/NotificationPopup.h"

#include <algorithm>
#include <cmath>

#include "ui/UITheme.h"

NotificationPopup::NotificationPopup(const std::string& msg, const std::string& title, Callback closeCallback,
                                     float maxWidth)
    : MessagePopup(msg, title, maxWidth, UITheme::TEXT_FORMAT_18, {}) {
    auto ok = addButton("ok-btn", std::move(closeCallback));
    ok->setPivotX(std::floor(ok->width() / 2));
    updateOrientation();
}

void NotificationPopup::updateOrientation() {
    auto& ok = buttons_[0];
    // Short texts still leave the button inside the plate.
    const float w = 40 + std::max(textsWidth(), ok->width());
    placeTexts(w);
    ok->setPosition(std::floor(w / 2), buttonsTop());
    // The 80 is four gaps of 20: a title of 30, a message of 60 and a button of 50 give a height
    // of 220.
    setSize(w, 80 + title_->height() + message_->height() + ok->height());
}
