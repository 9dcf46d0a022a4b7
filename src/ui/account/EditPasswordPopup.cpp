/*
 * Runs a dialog that swaps two forms in and out of one frame and sends its single save button to
 * whichever is shown. showTab is the centre: it exchanges the forms, restyles the tabs, takes the
 * new size from the form and lays everything out again. The forms answer through callbacks that
 * close the popup or switch the save button. The form opened first also decides how the popup
 * enters and leaves.
 */
#include "ui/account/EditPasswordPopup.h"

#include <cmath>

#include "App.h"
#include "lang/LanguageManager.h"
#include "lang/Strings.h"
#include "ui/UITheme.h"
#include "ui/component/UIImages.h"
#include "ui/component/UITween.h"

namespace {
// Only the Up skin is set here. styleTab casts it back to an image to tint it, so another kind of
// skin would stay untinted.
std::shared_ptr<MySkinnedButton> tab(const std::string& label, const char* name) {
    auto b = MySkinnedButton::create();
    b->setName(name);
    auto skin = UIImages::plate("cue-status-frame", 10, EditPasswordPopup::TAB_HEIGHT);
    b->setSkin(platform::ButtonState::Up, skin);
    b->setLabel(label);
    b->setPaddings(EditPasswordPopup::TAB_MARGIN, EditPasswordPopup::TAB_MARGIN);
    return b;
}
} // namespace

// securityFirst_ is fixed here for the popup's whole life: switching tabs later does not change
// which exit animation is played.
EditPasswordPopup::EditPasswordPopup(bool personalInfoFirst) : securityFirst_(!personalInfoFirst) {
    setName("EditPasswordPopup");
    const auto& s = App::_I_().languages->STRINGS();
    bg_ = UIImages::plate("popup_bg", width_, height_);
    bg_->setTouchable(false);
    addChild(bg_);

    personal_ = PersonalDataComponent::create();
    personal_->setWidth(PasswordComponent::WIDTH);
    password_ = PasswordComponent::create();
    // The forms report through the popup while it lives; they never keep it alive.
    auto finish = [this] { remove(); };
    auto enable = [this](bool flag) { setSaveEnabled(flag); };
    personal_->finishCallback(finish);
    personal_->submitBtnEnableCallback(enable);
    password_->finishCallback(finish);
    password_->submitBtnEnableCallback(enable);

    securityTab_ = tab(s.security, "securityTab");
    personalTab_ = tab(s.personal, "personalTab");
    addChild(securityTab_);
    addChild(personalTab_);
    securityTab_->addEventListener(platform::Button::TRIGGERED, [this](platform::Event&) { showTab(false); });
    personalTab_->addEventListener(platform::Button::TRIGGERED, [this](platform::Event&) { showTab(true); });

    save_ = MyTextureButton::fromName("save-btn");
    save_->setName("save-btn");
    addChild(save_);
    close_ = MyTextureButton::fromName("close-btn");
    close_->setName("close-btn");
    addChild(close_);
    close_->addEventListener(platform::Button::TRIGGERED, [this](platform::Event&) { remove(); });
    // The close button hangs over the plate's corner; the tabs stand on the plate.
    declareOverlap(close_, bg_);
    // Comes last because it styles, fills and places the parts made above, so all of them must
    // exist.
    showTab(personalInfoFirst);
}

void EditPasswordPopup::styleTab(const std::shared_ptr<MySkinnedButton>& t, bool shown) {
    // The tab on show is disabled so that it cannot be pressed again. It is then drawn in its
    // Disabled state, which is why that state gets the same format as Up.
    t->setEnabled(!shown);
    t->setLabelFormat(platform::ButtonState::Up, shown ? UITheme::TEXT_FORMAT_30_YELLOW : UITheme::TEXT_FORMAT_30);
    t->setLabelFormat(platform::ButtonState::Disabled,
                      shown ? UITheme::TEXT_FORMAT_30_YELLOW : UITheme::TEXT_FORMAT_30);
    if (auto skin = std::dynamic_pointer_cast<platform::Image>(t->skin(platform::ButtonState::Up)))
        skin->setTint(shown ? ACTIVE_TAB_TINT : 0xFFFFFF);
    t->invalidate();
}

void EditPasswordPopup::showTab(bool personal) {
    personalShown_ = personal;
    platform::DisplayObjectPtr in = personal ? std::static_pointer_cast<platform::DisplayObject>(personal_)
                                             : std::static_pointer_cast<platform::DisplayObject>(password_);
    platform::DisplayObjectPtr out = personal ? std::static_pointer_cast<platform::DisplayObject>(password_)
                                              : std::static_pointer_cast<platform::DisplayObject>(personal_);
    if (out->parent() == this) removeChild(out.get());
    // Index 1 puts the form just above the background plate and below the tabs and buttons. The
    // form taken out stays alive through its member pointer.
    if (in->parent() != this) addChildAt(in, 1);
    styleTab(personalTab_, personal);
    styleTab(securityTab_, !personal);
    // The old listener goes first; otherwise each tab switch would add one more and a single press
    // would save several times.
    if (saveHandle_) save_->removeEventListener(saveHandle_);
    saveHandle_ = save_->addEventListener(platform::Button::TRIGGERED, [this](platform::Event&) { pressSave(); });
    // Either form's request keeps the one save button off until it ends.
    setSaveEnabled(!personal_->isRequesting() && !password_->isRequesting());
    const float fw = personal ? personal_->width() : password_->width();
    const float fh = personal ? personal_->height() : password_->height();
    // The form gets 20 at each side, and in height FORM_TOP above it plus 90 below for the save
    // button. A form 400 high makes the popup 590 high: the form ends at 500 and the button's
    // lower edge lies at 560.
    width_ = fw + 40;
    height_ = fh + 190;
    bg_->setWidth(width_);
    bg_->setHeight(height_);
    // Must follow the new width_ and height_, from which the positions are worked out.
    updateOrientation();
    if (parent()) {
        // Already wrapped: keep the popup centred on its new size.
        const auto b = getBounds(this);
        setPivot(b.x + b.width / 2, b.y + b.height / 2);
    }
}

void EditPasswordPopup::pressSave() {
    // Direct callers do not pass through the button, so the enabled state is checked here as well.
    if (!save_->isEnabled()) return;
    if (personalShown_) personal_->submitBtnTriggered();
    else password_->confirmTriggered();
}

void EditPasswordPopup::setSaveEnabled(bool enabled) {
    // A form may report after the popup was disposed; such a call changes nothing.
    if (isDisposed()) return;
    save_->setEnabled(enabled);
}

void EditPasswordPopup::updateOrientation() {
    const auto& d = uiDirection();
    const bool rtl = d.RTLneededOffsetValue != 0;
    for (const auto& [t, x] : {std::pair{securityTab_, SECURITY_TAB_X}, std::pair{personalTab_, PERSONAL_TAB_X}}) {
        // Validated first so that width() fits the current label, which the mirrored position
        // needs. In a right-to-left popup 640 wide, a security tab 120 wide stands at 640 - 20 -
        // 120 = 500.
        t->validate();
        t->setPosition(std::floor(rtl ? width_ - x - t->width() : x), TAB_TOP);
    }
    // The hidden form is laid out too, so it is ready when its tab is pressed.
    personal_->layout();
    password_->layout();
    const float fw = personalShown_ ? personal_->width() : password_->width();
    personal_->setPosition(std::floor((width_ - fw) / 2), FORM_TOP);
    password_->setPosition(std::floor((width_ - fw) / 2), FORM_TOP);
    save_->validate();
    save_->setPosition(std::floor((width_ - save_->width()) / 2), std::floor(height_ - 30 - save_->height()));
    close_->validate();
    const float cw = close_->width(), ch = close_->height();
    const float o = static_cast<float>(d.orientation);
    // cx is the button's centre, a quarter of its width inside the plate's edge. With an offset
    // value and orientation of 1, a plate 640 wide and a button 80 wide, cx is 620 and the button
    // spans 580 to 660. Vertically a quarter of it stands above the plate.
    const float cx = width_ * static_cast<float>(d.LTRneededOffsetValue) - (cw / 4) * o;
    close_->setPosition(std::floor(cx - cw / 2), std::floor(ch / 4 - ch / 2));
}

void EditPasswordPopup::playEnterAnimation(Callback finishCallback) {
    if (!securityFirst_) {
        dropIn(std::move(finishCallback));
        return;
    }
    // Opened on the password form, the popup comes to rest a little above the centre.
    setX(static_cast<float>(std::floor(stageWidth() / 2)));
    // On a stage 1000 high the popup starts at -500 and settles at 500 - 40 = 460.
    // shared_from_this below requires the popup to be owned by a shared_ptr.
    setY(static_cast<float>(-std::floor(stageHeight() / 2)));
    auto self = std::static_pointer_cast<platform::DisplayObject>(shared_from_this());
    UITween::to(self, ANIMATION_TIME, platform::Transitions::EASE_IN_OUT_BACK, UITween::Prop::Y,
                std::floor(stageHeight() / 2) - SECURITY_FIRST_LIFT)
        ->onComplete(std::move(finishCallback));
}

void EditPasswordPopup::playExitAnimation(Callback callback) {
    if (!securityFirst_) {
        liftOut(std::move(callback));
        return;
    }
    auto self = std::static_pointer_cast<platform::DisplayObject>(shared_from_this());
    // Moves from wherever the popup is now; on a stage 1000 high it ends at -500 + 40 = -460.
    UITween::to(self, ANIMATION_TIME, platform::Transitions::EASE_IN_OUT_BACK, UITween::Prop::Y,
                -std::floor(stageHeight() / 2) + SECURITY_FIRST_LIFT)
        ->onComplete(std::move(callback));
}

void EditPasswordPopup::finish(Callback finishedCallback) {
    // Disabled before the exit begins, so a second press cannot ask for removal again while the
    // popup is leaving.
    close_->setEnabled(false);
    BasePopup::finish(std::move(finishedCallback));
}

// The parent check runs before BasePopup::dispose, while it still tells the hidden form from the
// shown one, which is left to that call. A form already disposed is skipped.
void EditPasswordPopup::dispose() {
    // The form not on show is no child: it goes with the popup too.
    for (const auto& f : {std::static_pointer_cast<platform::DisplayObject>(personal_),
                          std::static_pointer_cast<platform::DisplayObject>(password_)})
        if (f && f->parent() != this && !f->isDisposed()) f->dispose();
    BasePopup::dispose();
}
