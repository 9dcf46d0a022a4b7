/*
 * Builds a dialog in which at most one language button is live, the one for the language not in
 * use. A tap goes to choose, which puts up a restart confirmation and keeps a weak reference to
 * it. OK there stores the language and removes the confirmation, and the restart runs from that
 * removal's callback. Positions depend on the text direction, so updateOrientation computes them
 * at construction and can be run again later.
 */
#include "ui/popups/ChangeLanguagePopup.h"

#include <cmath>

#include "App.h"
#include "lang/LanguageManager.h"
#include "platform/controls/Button.h"
#include "ui/UITheme.h"
#include "ui/component/UIImages.h"
#include "ui/popups/ConfirmationPopup.h"
#include "ui/popups/PopupController.h"

ChangeLanguagePopup::ChangeLanguagePopup() {
    setName("ChangeLanguagePopup");
    const int inUse = App::_I_().languages->language();
    // Any other language leaves target_ at -1, and both buttons stay inactive.
    if (inUse == LanguageManager::FARSI) target_ = LanguageManager::ENGLISH;
    else if (inUse == LanguageManager::ENGLISH) target_ = LanguageManager::FARSI;

    bg_ = UIImages::plate("popup_bg", WIDTH, HEIGHT);
    bg_->setTouchable(false);
    addChild(bg_);

    title_ = MyLabel::create(App::_I_().languages->STRINGS().language);
    title_->style(UITheme::TEXT_FORMAT_30);
    title_->setWidth(200);
    addChild(title_);

    farsi_ = MyTextureButton::fromName("farsiBtn");
    farsi_->setName("farsiBtn");
    english_ = MyTextureButton::fromName("englishBtn");
    english_->setName("englishBtn");
    close_ = MyTextureButton::fromName("close-btn");
    close_->setName("close-btn");
    for (const auto& b : {farsi_, english_, close_}) addChild(b);
    // The close button hangs over the plate's corner.
    declareOverlap(close_, bg_);
    setActive(english_, target_ == LanguageManager::ENGLISH);
    setActive(farsi_, target_ == LanguageManager::FARSI);
    // Both buttons share one handler because the language comes from target_, not from the button
    // tapped.
    english_->addEventListener(platform::Button::TRIGGERED, [this](platform::Event&) { choose(); });
    farsi_->addEventListener(platform::Button::TRIGGERED, [this](platform::Event&) { choose(); });
    close_->addEventListener(platform::Button::TRIGGERED, [this](platform::Event&) { remove(); });
    updateOrientation();
}

// Dimming is one-way: activating a button does not restore its alpha or tint, so this suits the
// single call per button at construction.
void ChangeLanguagePopup::setActive(const MyTextureButtonPtr& button, bool active) {
    button->setEnabled(active);
    button->setTouchable(active);
    if (active) return;
    button->setAlpha(INACTIVE_ALPHA);
    if (auto skin = std::dynamic_pointer_cast<platform::Image>(button->skin(platform::ButtonState::Up)))
        skin->setTint(INACTIVE_TINT);
}

void ChangeLanguagePopup::updateOrientation() {
    const auto& d = uiDirection();
    const float o = static_cast<float>(d.orientation), R = static_cast<float>(d.RTLneededOffsetValue),
                L = static_cast<float>(d.LTRneededOffsetValue);
    // The title is 200 wide, so its left edge is its centre less 100: 132 - 100 = 32 with o = 1
    // and R = 0, and 700 - 132 - 100 = 468 with o = -1 and R = 1.
    title_->textHorizontalAlign(std::string(d.alignment));
    title_->validate();
    // The title's centre 132 from the leading edge, its top at 12.
    title_->setPosition(std::floor((32 + 100) * o + WIDTH * R - 100), 12);
    // Validated first, because the positions below are worked out from the buttons' sizes.
    farsi_->validate();
    english_->validate();
    close_->validate();
    // Farsi 32 in from the leading side, English from the trailing side, bottoms 32 above the bottom.
    const float fw = farsi_->width(), ew = english_->width();
    // A Farsi button 200 wide stands at x 32 when R is 0 and at 700 - 32 - 200 = 468 otherwise.
    // English follows L in the same way, so the two take opposite sides when just one of R and L
    // is set.
    farsi_->setPosition(std::floor(R ? WIDTH - 32 - fw : 32), std::floor(HEIGHT - 32 - farsi_->height()));
    english_->setPosition(std::floor(L ? WIDTH - 32 - ew : 32), std::floor(HEIGHT - 32 - english_->height()));
    // The close button's centre a quarter of its size inside the trailing edge and below the top.
    const float cw = close_->width(), ch = close_->height();
    const float cx = WIDTH * L - (cw / 4) * o;
    close_->setPosition(std::floor(cx - cw / 2), std::floor(ch / 4 - ch / 2));
}

void ChangeLanguagePopup::choose() {
    // While a confirmation is alive a further tap is ignored, so questions do not stack. Once it
    // is destroyed the weak pointer expires and the button works again.
    if (target_ < 0 || confirm_.lock()) return;
    auto popups = PopupController::instance();
    if (!popups) return;
    const auto& s = App::_I_().languages->STRINGS();
    // Copied so that the callback does not need this popup, which may be gone when OK is tapped.
    const int target = target_;
    auto confirm = ConfirmationPopup::cancellable(
        s.appWillBeRestarted, s.restartRequired, [target](const std::shared_ptr<ConfirmationPopup>& c) {
            auto controller = PopupController::instance();
            if (!controller) return;
            // Stored at once; the restart waits for the question to leave.
            App::_I_().setLanguage(target);
            controller->removePopup(c, [] { App::_I_().restart(); });
        });
    confirm_ = confirm;
    popups->showPopupInstance(confirm);
}

void ChangeLanguagePopup::finish(Callback finishedCallback) {
    // Keeps a tap during the exit from asking for a second removal.
    close_->setEnabled(false);
    BasePopup::finish(std::move(finishedCallback));
}

void ChangeLanguagePopup::dispose() {
    // Drops the reference only; a confirmation still on display is not taken down here.
    confirm_.reset();
    BasePopup::dispose();
}
