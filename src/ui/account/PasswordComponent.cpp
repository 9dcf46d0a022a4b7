/*
 * Runs a password form from input to answer: it checks the fields locally, sends the encrypted
 * passwords once and shows whatever errors come back. The fields exist only after build(), so
 * layout(), showCodes() and confirmTriggered() return early until built_ is set.
 * confirmTriggered() raises requesting_ for the length of a request; success ends in finish_,
 * failure in onFailure(), which shows codes or offers a retry. The answers hold the form weakly,
 * so they may arrive after it has gone.
 */
#include "ui/account/PasswordComponent.h"

#include <cmath>

#include "App.h"
#include "data/local/UserPreferences.h"
#include "data/remote/ServerError.h"
#include "data/remote/ServerUtils.h"
#include "encryption/Crypt.h"
#include "global/SignupErrorCodes.h"
#include "lang/LanguageManager.h"
#include "lang/Strings.h"
#include "ui/UITheme.h"
#include "ui/popups/PopupController.h"
#include "ui/signup/SignupLayout.h"
#include "utils/Validation.h"

namespace {
bool guestNow() { return App::_I_().preferences && App::_I_().preferences->isUserGuest(); }

// The back end took the new password: the account is no longer a guest's,
// whatever became of the form. Only an answer for the session that asked
// counts, so a sign-out in between leaves the next account alone.
void applyPasswordSet(const std::optional<std::string>& askedWith) {
    App& app = App::_I_();
    if (!app.api || !app.preferences || app.api->token() != askedWith) return;
    app.preferences->setIsUserGuest(false);
}
} // namespace

std::shared_ptr<PasswordComponent> PasswordComponent::create() {
    auto c = std::make_shared<PasswordComponent>();
    // The hook takes the finished shared pointer, which a constructor cannot supply. Its handle
    // stays in added_ so that dispose() can remove the listener.
    c->added_ = signup_layout::buildOnFirstStage(c, &PasswordComponent::build, &PasswordComponent::built_);
    return c;
}

PasswordComponent::PasswordComponent() {
    setName("PasswordComponent");
    // The guest flag at opening decides the form; it does not change under it.
    hasOld_ = !guestNow();
}

// 238 for a guest, 238 + 85 = 323 with the old-password field. It depends on hasOld_ alone, so it
// is right even before build().
float PasswordComponent::height() { return GUEST_HEIGHT + (hasOld_ ? FIELD_GAP : 0); }

void PasswordComponent::build() {
    built_ = true;
    const auto& s = App::_I_().languages->STRINGS();
    title_ = MyLabel::create(s.secureAccount);
    title_->style(UITheme::TEXT_FORMAT_30);
    title_->setWidth(WIDTH);
    title_->setHeight(30);
    addChild(title_);
    auto field = [&](const std::string& prompt, const char* name) {
        auto f = TextInputComponent::create(prompt, "password-icon", s.enter4to20AlphaNumetric, true, CHARS, MAX_CHARS);
        f->setName(name);
        f->setWidth(WIDTH);
        addChild(f);
        return f;
    };
    if (hasOld_) old_ = field(s.oldPassword, "oldPasswordField");
    password_ = field(s.password, "passwordField");
    confirm_ = field(s.confirm, "confirmField");
    layout();
}

void PasswordComponent::layout() {
    if (!built_) return;
    const auto& d = uiDirection();
    title_->textHorizontalAlign(std::string(d.alignment));
    title_->setPosition(0, 0);
    float centre = FIRST_FIELD_CENTRE;
    // A missing old field is skipped without moving the centre, so a guest's two fields take
    // centres 106 and 191, and a registered player's three take 106, 191 and 276.
    for (const auto& f : {old_, password_, confirm_}) {
        if (!f) continue;
        f->setPosition(0, std::floor(centre - TextInputComponent::HEIGHT / 2));
        centre += FIELD_GAP;
    }
}

void PasswordComponent::report(bool enabled) {
    // Runs a copy, because the callback may replace or clear submitState_, for instance by
    // disposing the form, while it is still executing.
    if (auto cb = submitState_) cb(enabled);
}

void PasswordComponent::confirmTriggered() {
    // A second press during a request is dropped here, so one form has at most one request under
    // way.
    if (!built_ || requesting_) return;
    for (const auto& f : {old_, password_, confirm_})
        if (f) f->removeError();
    const std::string pass = password_->getText(), again = confirm_->getText();
    // Stays empty for a guest, and so tells both the check and the request that there is no old
    // password.
    std::optional<std::string> old;
    if (old_) old = old_->getText();
    const auto codes = Validation::getErrors_Password(pass, again, old);
    if (!codes.empty()) {
        showCodes(codes);
        return;
    }
    // Raised before report(), so a callback that triggers the form again is already refused.
    requesting_ = true;
    report(false);
    App& app = App::_I_();
    std::optional<std::string> scrambledOld;
    if (old) scrambledOld = Crypt::encrypt(*old, Crypt::KEY);
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    // Gives the form only if it still exists and is not disposed; a disposed form can live on
    // while someone else holds a pointer to it.
    auto alive = [weak]() -> std::shared_ptr<PasswordComponent> {
        auto self = std::static_pointer_cast<PasswordComponent>(weak.lock());
        return self && !self->isDisposed() ? self : nullptr;
    };
    app.api->sePassword(
        Crypt::encrypt(pass, Crypt::KEY), scrambledOld,
        [alive, askedWith = app.api->token()](const nlohmann::json&) {
            // Comes before the check for the form, because the guest flag belongs to the account
            // and must change even if the popup was closed.
            applyPasswordSet(askedWith);
            auto self = alive();
            if (!self) return;
            self->requesting_ = false;
            if (auto cb = self->finish_) cb();
        },
        [alive](const ServerError& error) {
            if (auto self = alive()) self->onFailure(error);
        });
}

void PasswordComponent::onFailure(const ServerError& error) {
    // Must be cleared before a retry, since confirmTriggered() returns at once while it is set.
    requesting_ = false;
    report(true);
    if (ServerUtils::isNetworkError(error)) {
        std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
        ServerUtils::handleNetworkError(
            error,
            [weak] {
                auto self = std::static_pointer_cast<PasswordComponent>(weak.lock());
                // The retry starts from the beginning: it reads the fields again and repeats the
                // check, so edits made in the meantime are sent.
                if (self && !self->isDisposed()) self->confirmTriggered();
            },
            [] { App::_I_().exitAlert(); });
        return;
    }
    // An answer without codes becomes the single code -1; an empty list would leave the player
    // with no message at all.
    showCodes(error.errorCodes.empty() ? std::vector<std::int32_t>{-1} : error.errorCodes);
}

void PasswordComponent::showCodes(const std::vector<std::int32_t>& codes) {
    if (!built_) return;
    const auto& s = App::_I_().languages->STRINGS();
    auto popups = PopupController::instance();
    for (const auto code : codes) {
        auto shown = SignupErrorCodes::show(SignupErrorCodes::Host::PasswordPopup, code, s);
        using T = SignupErrorCodes::Target;
        // A guest's form has no old field: what would go there is a warning.
        if (shown.target == T::OldPassword && !old_) shown.target = T::Popup;
        switch (shown.target) {
        case T::OldPassword: old_->setError(shown.text); break;
        case T::Password: password_->setError(shown.text); break;
        case T::Confirm: confirm_->setError(shown.text); break;
        default:
            if (popups) popups->quickAlertPopup(shown.text, s.warning);
            break;
        }
    }
}

void PasswordComponent::dispose() {
    // The owner's callbacks go first, so nothing that runs later in the teardown or in a late
    // answer can reach the owner through them.
    finish_ = nullptr;
    submitState_ = nullptr;
    if (added_) removeEventListener(added_);
    added_ = 0;
    Container::dispose();
}
