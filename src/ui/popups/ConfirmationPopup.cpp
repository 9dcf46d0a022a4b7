/*
 * Lays out a two-button question and routes its answers. The buttons run the callbacks they were
 * given; cancellable wires them so that Cancel removes the popup and OK passes it to the asker.
 * The back key takes its own path through onBackPress and does not run the Cancel button's
 * callback by itself.
 */
#include "ui/popups/ConfirmationPopup.h"

#include <algorithm>
#include <cmath>

#include "ui/UITheme.h"
#include "ui/component/UIImages.h"
#include "ui/popups/PopupController.h"
#include "ui/screen/ScreenController.h"

ConfirmationPopup::ConfirmationPopup(const std::string& msg, const std::string& title, Callback okCallback,
                                     Callback cancelCallback, float maxWidth)
    : MessagePopup(msg, title, maxWidth, UITheme::TEXT_FORMAT_18, {}) {
    // The order fixes the indexes: buttons_[0] is OK and buttons_[1] is Cancel. Both must exist
    // before updateOrientation reads them.
    addButton("ok-btn", std::move(okCallback))->setName("ok-btn");
    addButton("cancel-btn", std::move(cancelCallback))->setName("cancel-btn");
    updateOrientation();
}

std::shared_ptr<ConfirmationPopup> ConfirmationPopup::cancellable(
    const std::string& msg, const std::string& title,
    std::function<void(const std::shared_ptr<ConfirmationPopup>&)> onOk) {
    // The callbacks are made before the popup exists, so they share a holder filled afterwards. It
    // is weak because the popup holds these callbacks, and a strong pointer would be a cycle that
    // keeps it alive.
    auto holder = std::make_shared<std::weak_ptr<ConfirmationPopup>>();
    auto popup = std::make_shared<ConfirmationPopup>(
        msg, title,
        [holder, onOk = std::move(onOk)] {
            if (auto p = holder->lock(); p && onOk) onOk(p);
        },
        [holder] {
            auto p = holder->lock();
            if (auto controller = PopupController::instance(); p && controller) controller->removePopup(p);
        });
    *holder = popup;
    return popup;
}

void ConfirmationPopup::updateOrientation() {
    const auto& d = uiDirection();
    auto& ok = buttons_[0];
    auto& cancel = buttons_[1];
    // Texts 150 wide over two buttons of 120 give 40 + max(150, 20 + 240) = 300.
    const float w = 40 + std::max(textsWidth(), 20 + ok->width() + cancel->width());
    placeTexts(w);
    const float top = buttonsTop();
    // OK's trailing edge and Cancel's leading edge stand 10 from the centre.
    ok->setPivotX(ok->width() * d.LTRneededOffsetValue);
    cancel->setPivotX(cancel->width() * d.RTLneededOffsetValue);
    // At w = 300 with orientation 1, the anchors are 140 for OK and 160 for Cancel; orientation -1
    // swaps them.
    ok->setPosition(std::floor(w / 2) - 10.0f * d.orientation, top);
    cancel->setPosition(std::floor(w / 2) + 10.0f * d.orientation, top);
    setSize(w, 80 + title_->height() + message_->height() + std::max(ok->height(), cancel->height()));
}

void ConfirmationPopup::onBackPress() {
    // The screen goes back at once, never offering to quit; the popup's own
    // removal waits for its entry or request to end.
    if (removeWithScreen)
        if (auto screens = ScreenController::instance()) screens->goBack(false);
    if (isInRequest || isInEnterAnimation()) return;
    if (backAnswer_) {
        // A copy is run, so the answer may replace backAnswer_ while it is still executing.
        auto answer = backAnswer_;
        answer();
        return;
    }
    remove();
}
