/*
 * Builds a fixed-size dialog around one text field and passes the text on once its length is
 * accepted. A press goes through pressSave to save, which either calls the caller's function or
 * reports a code to setError; the caller's own error codes take that same way back. A successful
 * save does not close the popup, so closing it is up to the caller.
 */
#include "ui/account/EditTextPopup.h"

#include <cmath>

#include "App.h"
#include "global/SignupErrorCodes.h"
#include "lang/LanguageManager.h"
#include "lang/Strings.h"
#include "platform/controls/Button.h"
#include "ui/UITheme.h"
#include "ui/component/UIImages.h"
#include "ui/popups/PopupController.h"
#include "utils/Validation.h"

EditTextPopup::EditTextPopup(std::function<void(const std::string&)> doneCallback, const std::string& hint,
                             const std::string& title, int price, const std::string& msg)
    : done_(std::move(doneCallback)) {
    setName("EditTextPopup");
    const auto& s = App::_I_().languages->STRINGS();
    bg_ = UIImages::plate("popup_bg", WIDTH, HEIGHT);
    bg_->setTouchable(false);
    addChild(bg_);

    title_ = MyLabel::create(title);
    title_->style(UITheme::TEXT_FORMAT_30);
    addChild(title_);
    // Without a message msg_ stays null, and the layout closes the gap.
    if (!msg.empty()) {
        msg_ = MyLabel::create(msg);
        msg_->style(UITheme::TEXT_FORMAT_18);
        msg_->textHorizontalAlign("center");
        addChild(msg_);
    }
    field_ = TextInputComponent::create(s.username, "username-icon", s.enter4to12AlphaNumetric, false, CHARS, MAX_CHARS);
    field_->setName("usernameField");
    field_->setWidth(FIELD_WIDTH);
    // The current name may be longer than what can be typed; it is shown as it is.
    field_->updateMaxChars(0);
    field_->setText(hint);
    field_->updateMaxChars(MAX_CHARS);
    addChild(field_);

    price_ = std::make_shared<GoldComponent>();
    price_->setName("price");
    price_->value(std::to_string(price));
    // A positive price shows the gold amount and zero shows the free note; a negative one shows
    // neither.
    price_->setVisible(price > 0);
    addChild(price_);
    free_ = MyLabel::create(s.freeUsernameChange);
    free_->setName("freeNote");
    free_->style(UITheme::TEXT_FORMAT_18);
    free_->textHorizontalAlign("center");
    free_->setWidth(WIDTH);
    free_->setVisible(price == 0);
    addChild(free_);

    save_ = MyTextureButton::fromName("save-btn");
    save_->setName("save-btn");
    addChild(save_);
    close_ = MyTextureButton::fromName("close-btn");
    close_->setName("close-btn");
    addChild(close_);
    declareOverlap(close_, bg_);
    save_->addEventListener(platform::Button::TRIGGERED, [this](platform::Event&) { pressSave(); });
    close_->addEventListener(platform::Button::TRIGGERED, [this](platform::Event&) { remove(); });
    updateOrientation();
}

// Places the parts from top to bottom, each from the measured edge of the one before, so the order
// of the steps matters.
void EditTextPopup::updateOrientation() {
    const auto& d = uiDirection();
    const bool rtl = d.RTLneededOffsetValue != 0;
    title_->validate();
    title_->setPosition(std::floor(rtl ? WIDTH - 19 - title_->width() : 19), 19);
    float below = title_->y() + title_->height();
    if (msg_) {
        msg_->validate();
        const float centre = title_->x() + title_->width() / 2;
        // The message is centred on the title, not on the popup, and its lower edge lies 30 below
        // the title whatever its height. With the title ending at 50 and a message 20 high, it
        // spans 60 to 80 and the field starts at 110; without a message the field starts at 80.
        msg_->setPosition(std::floor(centre - msg_->width() / 2), std::floor(below + 30 - msg_->height()));
        below = msg_->y() + msg_->height();
    }
    field_->setPosition(std::floor((WIDTH - FIELD_WIDTH) / 2), std::floor(below + 30));
    const float fieldBottom = field_->y() + field_->height();
    price_->updateOrientation();
    price_->setPosition(std::floor((WIDTH - price_->width()) / 2), std::floor(fieldBottom + 27 - price_->height()));
    free_->validate();
    free_->setPosition(0, std::floor(fieldBottom + 27 - free_->height()));
    // The free note's height is also used when neither of the two is visible. With a row 40 high,
    // its lower edge is 27 below the field and the save button starts 5 + 40 = 45 below it.
    const float priceHeight = price_->visible() ? price_->height() : free_->height();
    save_->validate();
    save_->setPosition(std::floor((WIDTH - save_->width()) / 2), std::floor(fieldBottom + 32 - 27 + priceHeight));
    close_->validate();
    const float cw = close_->width(), ch = close_->height();
    // As the button's centre lies a quarter of its size inside the plate's corner, a quarter of it
    // hangs outside.
    const float cx = WIDTH * static_cast<float>(d.LTRneededOffsetValue) - (cw / 4) * static_cast<float>(d.orientation);
    close_->setPosition(std::floor(cx - cw / 2), std::floor(ch / 4 - ch / 2));
}

void EditTextPopup::pressSave() {
    if (!save_->isEnabled()) return;
    save();
}

void EditTextPopup::save() {
    // An error left from the last try is cleared before the new text is checked.
    field_->removeError();
    const std::string name = field_->getText();
    const auto length = Validation::length16(name);
    if (length < MIN_CHARS) {
        setError(SignupErrorCodes::USERNAME_TOO_SHORT);
        return;
    }
    // Lengths from 4 to 12 pass, both ends included. The field limits typing, but a longer
    // prefilled name left unchanged can still get this far.
    if (length > MAX_CHARS) {
        setError(SignupErrorCodes::USERNAME_TOO_LONG);
        return;
    }
    // Called through a copy: the callback may dispose the popup, which clears done_, and the copy
    // keeps the function alive until it returns.
    if (auto cb = done_) cb(name);
}

void EditTextPopup::setError(std::int32_t eID) {
    // The caller's answer may come after the popup was disposed; it is then dropped.
    if (isDisposed()) return;
    const auto& s = App::_I_().languages->STRINGS();
    const auto shown = SignupErrorCodes::show(SignupErrorCodes::Host::UsernamePopup, eID, s);
    // Codes aimed at the username appear on the field; any other goes to an alert, or nowhere
    // without a popup controller.
    if (shown.target == SignupErrorCodes::Target::Username) {
        field_->setError(shown.text);
        return;
    }
    if (auto popups = PopupController::instance()) popups->quickAlertPopup(shown.text, s.warning);
}

void EditTextPopup::finish(Callback finishedCallback) {
    // Both buttons go off before the exit starts, so no save or second removal can be pressed
    // while the popup leaves.
    close_->setEnabled(false);
    save_->setEnabled(false);
    BasePopup::finish(std::move(finishedCallback));
}

void EditTextPopup::dispose() {
    // Releases whatever the caller's function holds; a save after this calls nothing.
    done_ = nullptr;
    BasePopup::dispose();
}
