/*
 * Fills a message popup with the update text, the store hint and two buttons, then lays them out
 * side by side.
 */
#include "ui/popups/UpdatePopup.h"

#include <algorithm>
#include <cmath>

#include "App.h"
#include "engine/iap/CafeBazaarUtils.h"
#include "lang/LanguageManager.h"
#include "ui/UITheme.h"

UpdatePopup::UpdatePopup(float maxWidth)
    : MessagePopup(App::_I_().languages->STRINGS().forceUpdateMsg + "\n\n" + STORE_HINT,
                   App::_I_().languages->STRINGS().forceUpdateTitle, maxWidth, UITheme::TEXT_FORMAT_18, {}) {
    setName("UpdatePopup");
    // updateOrientation() finds the buttons by position, so this one must be added before the
    // store's.
    addButton("update-btn", [this] { onUpdate(); })->setName("update-btn");
    addButton("cafebazaar-btn", [] { CafeBazaarUtils::downloadCafeBazaar(); })->setName("cafebazaar-btn");
    updateOrientation();
}

void UpdatePopup::updateOrientation() {
    auto& update = buttons_[0];
    auto& store = buttons_[1];
    const float w = 40 + textsWidth();
    placeTexts(w);
    const float top = buttonsTop();
    update->setPivotX(std::floor(update->width() / 2));
    store->setPivotX(std::floor(store->width() / 2));
    // The pivots are the buttons' middles: with texts 605 wide, w is 645 and the middles fall at
    // 193 and 451.
    update->setPosition(std::floor(w * 0.3f), top);
    store->setPosition(std::floor(w * 0.7f), top);
    setSize(w, 80 + title_->height() + message_->height() + update->height());
}

// Removal starts first, then a copy of onClosed runs, so the running function survives a change to
// the member.
void UpdatePopup::onUpdate() {
    remove();
    if (auto closed = onClosed) closed();
    CafeBazaarUtils::downloadZelmoGame();
}
