/*
 * Drives the account form through three kinds of request: register, login and guest. Register and
 * login first check the fields and stop at the first sign of errors, then each kind goes through
 * startRequest, which shows the indicator and records what to repeat. Answers return to onAnswer,
 * which stores the token and reports success, or to onFailure, which offers a retry or shows the
 * error codes. A non-null loading_ marks a running request and blocks the controls meanwhile.
 */
#include "ui/signup/SignupComponent.h"

#include <cmath>
#include <limits>

#include "App.h"
#include "Dev.h"
#include "Log.h"
#include "data/local/UserPreferences.h"
#include "data/remote/ServerError.h"
#include "data/remote/ServerUtils.h"
#include "encryption/Crypt.h"
#include "engine/TokenMaster.h"
#include "lang/LanguageManager.h"
#include "platform/controls/Button.h"
#include "platform/display/DisplayEvents.h"
#include "ui/IClickSound.h"
#include "ui/UITheme.h"
#include "ui/component/LoadingIndicator.h"
#include "ui/component/UIImages.h"
#include "ui/popups/PopupController.h"
#include "ui/signup/SignupLayout.h"
#include "utils/Validation.h"

namespace {
constexpr float SIDE = 33;
constexpr float FIELD_TOP = 95;
constexpr float FIELD_GAP = 80;
constexpr float BOTTOM = 22;

// The first `units` 16-bit characters of a UTF-8 text, never splitting a character.
std::string cutTo16(const std::string& text, std::size_t units) {
    std::size_t i = 0, used = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte tells the length: 0xC3 >> 5 is 6, so two bytes. A byte that fits no
        // pattern counts as one character.
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        // A sequence broken off by the end of the text is taken byte by byte, so the index never
        // passes the end.
        if (i + len > text.size()) len = 1;
        // Four-byte characters need a surrogate pair in UTF-16. With 12 units allowed, 11 letters
        // and an emoji would make 13, so the cut keeps just the letters.
        const std::size_t cost = len == 4 ? 2 : 1;
        if (used + cost > units) break;
        used += cost;
        i += len;
    }
    return text.substr(0, i);
}

const Strings& texts() { return App::_I_().languages->STRINGS(); }
} // namespace

std::shared_ptr<SignupComponent> SignupComponent::create() {
    auto c = std::make_shared<SignupComponent>();
    c->setName("SignupComponent");
    c->added_ = signup_layout::buildOnFirstStage(c, &SignupComponent::build, &SignupComponent::built_);
    return c;
}

void SignupComponent::build() {
    built_ = true;
    const auto& s = texts();
    title_ = MyLabel::create();
    title_->style(UITheme::TEXT_FORMAT_30);
    title_->setName("signupTitle");
    addChild(title_);

    switch_ = MyLabel::create();
    switch_->style(UITheme::TEXT_FORMAT_30_YELLOW);
    switch_->setName("signupModeSwitch");
    switch_->enableClickSound(true);
    // The listener sits on a child of this form, so a strong reference would keep the form alive
    // through its own child.
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    addTouchEndListener(*switch_, [weak] {
        if (auto self = std::static_pointer_cast<SignupComponent>(weak.lock())) self->switchMode();
    });
    addChild(switch_);

    username_ = TextInputComponent::create(s.username, "username-icon", s.enter4to12AlphaNumetric, false, NAME_CHARS, 12);
    username_->setName("usernameField");
    password_ = TextInputComponent::create(s.password, "password-icon", s.enter4to20AlphaNumetric, true, NAME_CHARS, 20);
    password_->setName("passwordField");
    confirm_ = TextInputComponent::create(s.confirm, "password-icon", {}, true, NAME_CHARS, 20);
    confirm_->setName("confirmField");
    for (const auto& f : {username_, password_, confirm_}) addChild(f);

    guest_ = signup_layout::framedButton("play-guest-frame", "play-guest");
    guest_.button->addEventListener(platform::Button::TRIGGERED, [this](platform::Event&) { playAsGuest(); });
    addChild(guest_.holder);

    submit_ = MyTextureButton::fromName("register-btn");
    submit_->setName("signupSubmit");
    submit_->addEventListener(platform::Button::TRIGGERED, [this](platform::Event&) { submit(); });
    addChild(submit_);

    // Comes last because it touches the fields, labels and submit button made above; it also
    // reports the first height and does the first layout.
    setMode(Mode::Register);
}

void SignupComponent::switchMode() {
    // A switch during a request is ignored, so host() still names the mode the request began in
    // when its errors arrive.
    if (!built_ || isRequesting()) return;
    setMode(mode_ == Mode::Register ? Mode::Login : Mode::Register);
}

void SignupComponent::setMode(Mode mode) {
    mode_ = mode;
    const auto& s = texts();
    if (mode == Mode::Register) {
        username_->updateHint(s.enter4to12AlphaNumetric);
        username_->updateMaxChars(12);
        const std::string typed = username_->getText();
        // Login allows 20 characters and registration 12, so a 16-character name typed for login
        // keeps its first 12 here. The other direction needs no cut.
        if (Validation::length16(typed) > 12) username_->setText(cutTo16(typed, 12));
        title_->setText(s.register_);
        switch_->setText(s.login);
        confirm_->setVisible(true);
        submit_->setTexture(platform::ButtonState::Up, UIImages::texture("register-btn"));
    } else {
        username_->updateHint(s.enter4to20AlphaNumetric);
        username_->updateMaxChars(20);
        title_->setText(s.login);
        switch_->setText(s.register_);
        confirm_->setVisible(false);
        submit_->setTexture(platform::ButtonState::Up, UIImages::texture("login-btn"));
    }
    submit_->invalidate();
    // height() depends on mode_, which is why the mode is stored first: 522 for registration, 426
    // for login.
    if (heightReport_) heightReport_(height());
    clearErrors();
    layout();
}

void SignupComponent::layout() {
    if (!built_) return;
    using namespace signup_layout;
    const float W = WIDTH, H = height();
    // Both labels may have new texts, so they are validated before their widths are used.
    title_->validate();
    switch_->validate();
    title_->setPosition(std::floor(leading(W, SIDE, title_->width())), 22);
    switch_->setPosition(std::floor(trailing(W, SIDE, switch_->width())), 22);
    float y = FIELD_TOP;
    // The confirm field gets its place even while hidden; the tops are 95, 175 and 255.
    for (const auto& f : {username_, password_, confirm_}) {
        f->setPosition(std::floor(leading(W, std::floor((W - f->width()) / 2), f->width())), y);
        y += FIELD_GAP;
    }
    layoutBottomRow(W, H, SIDE, BOTTOM, guest_, submit_);
}

void SignupComponent::clearErrors() {
    for (const auto& f : {username_, password_, confirm_})
        if (f) f->removeError();
}

SignupErrorCodes::Host SignupComponent::host() const {
    // A guest request has no host of its own and uses that of the current mode.
    return mode_ == Mode::Register ? SignupErrorCodes::Host::SignupRegister : SignupErrorCodes::Host::SignupLogin;
}

void SignupComponent::submit() {
    if (!built_ || isRequesting()) return;
    if (mode_ == Mode::Register) doRegister();
    else doLogin();
}

void SignupComponent::playAsGuest() {
    if (!built_ || isRequesting()) return;
    doGuest();
}

std::function<void()> SignupComponent::guarded(void (SignupComponent::*step)()) {
    // A late answer or retry must not prolong the form's life, so the step runs only if the form
    // still exists and is not disposed.
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    return [weak, step] {
        auto self = std::static_pointer_cast<SignupComponent>(weak.lock());
        if (self && !self->isDisposed()) (self.get()->*step)();
    };
}

void SignupComponent::doRegister() {
    clearErrors();
    const std::string u = username_->getText(), p = password_->getText(), c = confirm_->getText();
    const auto codes = Validation::getErrors_Registration(u, p, c);
    if (!codes.empty()) {
        showCodes(codes);
        return;
    }
    // The step itself is recorded, not the typed values, so a retry reads and checks the fields
    // again.
    startRequest(&SignupComponent::doRegister, true, false);
    App::_I_().api->userRegister(u, Crypt::encrypt(p, Crypt::KEY), guardedAnswer(), guardedFailure());
}

std::function<void(const nlohmann::json&)> SignupComponent::guardedAnswer() {
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    return [weak](const nlohmann::json& data) {
        auto self = std::static_pointer_cast<SignupComponent>(weak.lock());
        if (self && !self->isDisposed()) self->onAnswer(data);
    };
}

std::function<void(const ServerError&)> SignupComponent::guardedFailure() {
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    return [weak](const ServerError& error) {
        auto self = std::static_pointer_cast<SignupComponent>(weak.lock());
        if (self && !self->isDisposed()) self->onFailure(error);
    };
}

void SignupComponent::doLogin() {
    clearErrors();
    const std::string u = username_->getText(), p = password_->getText();
    const auto codes = Validation::getErrors_Login(u, p);
    if (!codes.empty()) {
        showCodes(codes);
        return;
    }
    startRequest(&SignupComponent::doLogin, false, false);
    App::_I_().api->userLogin(u, Crypt::encrypt(p, Crypt::KEY), guardedAnswer(), guardedFailure());
}

void SignupComponent::doGuest() {
    startRequest(&SignupComponent::doGuest, false, true);
    App::_I_().api->userGuest(guardedAnswer(), guardedFailure());
}

void SignupComponent::startRequest(void (SignupComponent::*step)(), bool byRegister, bool byGuest) {
    submit_->setEnabled(false);
    // Drops any indicator left over before its pointer is replaced, since nothing else here would
    // remove it.
    removeLoading();
    loading_ = LoadingIndicator::create(true);
    if (auto popups = PopupController::instance()) popups->showLoadingIndicator(loading_);
    byRegister_ = byRegister;
    byGuest_ = byGuest;
    repeat_ = step;
}

void SignupComponent::removeLoading() {
    if (!loading_) return;
    auto l = std::exchange(loading_, nullptr);
    l->removeFromParent();
    l->dispose();
}

void SignupComponent::onAnswer(const nlohmann::json& data) {
    // Points into the answer, so it is good only while data lives; the text is copied further
    // down.
    const nlohmann::json* token = data.is_object() && data.contains("t") ? &data["t"] : nullptr;
    if (!token || !token->is_string() || token->get_ref<const std::string&>().empty()) {
        // An answer without a token signs nobody in.
        Log::e("sign-up: the answer carries no login token");
        ServerError unreadable;
        // Takes the ordinary failure path, which also enables the submit button again.
        unreadable.errorCodes = {-1};
        onFailure(unreadable);
        return;
    }
    // Has to be read while the indicator still exists; NaN stands for none.
    const double rotation = loading_ ? loading_->rotationState() : std::numeric_limits<double>::quiet_NaN();
    removeLoading();
    App& app = App::_I_();
    if (byGuest_) {
        app.preferences->setIsUserGuest(true);
        byGuest_ = false;
    }
    const std::string t = token->get<std::string>();
    // Without the native runtime the token is not saved, but the API still gets it for this run.
    if (!Dev::noNativeRuntime) TokenMaster::saveToken(t);
    app.api->setToken(t);
    // The flags and the retry step are reset before the callback, which may dispose of this form.
    const bool registered = std::exchange(byRegister_, false);
    repeat_ = nullptr;
    // Called through a copy, because dispose empties success_ while the call is still running.
    if (auto cb = success_) cb(rotation, registered);
}

void SignupComponent::onFailure(const ServerError& error) {
    removeLoading();
    submit_->setEnabled(true);
    // A retry sets these again through startRequest, so clearing them loses nothing.
    byRegister_ = byGuest_ = false;
    if (ServerUtils::isNetworkError(error)) {
        // With no step recorded this becomes an empty function.
        auto step = repeat_ ? guarded(repeat_) : nullptr;
        ServerUtils::handleNetworkError(error, step, [] { App::_I_().exitAlert(); });
        return;
    }
    showCodes(error.errorCodes);
}

void SignupComponent::showCodes(const std::vector<std::int32_t>& codes) {
    const auto& s = texts();
    auto popups = PopupController::instance();
    // One answer can mark several fields; a code that belongs to no field opens a popup instead.
    for (const auto code : codes) {
        const auto shown = SignupErrorCodes::show(host(), code, s);
        switch (shown.target) {
        case SignupErrorCodes::Target::Username: username_->setError(shown.text); break;
        case SignupErrorCodes::Target::Password: password_->setError(shown.text); break;
        case SignupErrorCodes::Target::Confirm: confirm_->setError(shown.text); break;
        default:
            if (popups) popups->quickAlertPopup(shown.text, s.warning);
            break;
        }
    }
}

void SignupComponent::dispose() {
    removeLoading();
    success_ = nullptr;
    heightReport_ = nullptr;
    if (added_) removeEventListener(added_);
    added_ = 0;
    Container::dispose();
}
