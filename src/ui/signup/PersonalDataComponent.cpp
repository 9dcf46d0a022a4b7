/*
 * Carries the form from first display to a stored answer. The fields are built once, on first
 * reaching the stage, and filled from the user data. A submit checks the typed values and then
 * sends them, with requesting_ blocking a second send until onAnswer or onFailure clears it.
 * Success updates the user data before it tells the rest of the app and the host; failure turns
 * submitting back on and either offers a retry or puts the errors on their fields.
 */
#include "ui/signup/PersonalDataComponent.h"

#include <cmath>

#include "App.h"
#include "data/model/UserDataModel.h"
#include "data/remote/ServerError.h"
#include "data/remote/ServerUtils.h"
#include "data/user/EnergyEvents.h"
#include "data/user/UserDataContext.h"
#include "global/SignupErrorCodes.h"
#include "lang/LanguageManager.h"
#include "lang/Strings.h"
#include "platform/display/DisplayEvents.h"
#include "ui/UITheme.h"
#include "ui/popups/PopupController.h"
#include "ui/screen/ScreenController.h"
#include "ui/signup/SignupLayout.h"
#include "utils/Validation.h"

namespace {
// Tops are 80 apart, and the last, 299 + 80, ends at the form's HEIGHT of 379.
constexpr float FIELD_TOPS[] = {59, 139, 219, 299};

std::string stored(const std::optional<std::string>& value) { return value ? *value : std::string(); }
} // namespace

std::shared_ptr<PersonalDataComponent> PersonalDataComponent::create() {
    auto c = std::make_shared<PersonalDataComponent>();
    c->setName("PersonalDataComponent");
    // The listener handle is kept so that dispose can remove it.
    c->added_ = signup_layout::buildOnFirstStage(c, &PersonalDataComponent::build, &PersonalDataComponent::built_);
    return c;
}

void PersonalDataComponent::setWidth(float w) {
    // The fields are built at one width and keep it.
    if (!built_ && w > 0) width_ = w;
}

void PersonalDataComponent::build() {
    // Set before anything else: layout() returns early while it is false, and setWidth takes no
    // new width once it is true.
    built_ = true;
    App& app = App::_I_();
    const auto& s = app.languages->STRINGS();
    const auto& user = app.user->userData();

    title_ = MyLabel::create(s.personalInfo);
    title_->style(UITheme::TEXT_FORMAT_30);
    addChild(title_);
    award_ = MyLabel::create(Strings::fill(s.energyAward, ENERGY_AWARD));
    award_->style(UITheme::TEXT_FORMAT_18);
    award_->setName("energyAward");
    // The award is offered only while no e-mail is stored, which includes having no user data at
    // all.
    award_->setVisible(!user || !user->email);
    addChild(award_);

    email_ = TextInputComponent::create(s.email, "email-icon", {}, false, std::nullopt, 320, true);
    email_->setName("emailField");
    firstName_ = TextInputComponent::create(s.firstName, "username-icon", {}, false, NAME_CHARS, 50, true);
    firstName_->setName("firstNameField");
    lastName_ = TextInputComponent::create(s.lastName, "username-icon", {}, false, NAME_CHARS, 50, true);
    lastName_->setName("lastNameField");
    phone_ = TextInputComponent::create(s.phoneNumber, "phone-icon", {}, false, PHONE_CHARS, 30, false);
    phone_->setName("phoneField");
    for (const auto& f : {email_, firstName_, lastName_, phone_}) {
        f->setWidth(width_);
        addChild(f);
    }
    if (user) {
        email_->setText(stored(user->email));
        firstName_->setText(stored(user->firstName));
        lastName_->setText(stored(user->lastName));
        phone_->setText(stored(user->phoneNumber));
    }
    layout();
    // Reported once, at the end of the build, so the host must have set its callback before the
    // form reaches the stage.
    if (heightReport_) heightReport_(HEIGHT);
}

void PersonalDataComponent::layout() {
    if (!built_) return;
    using namespace signup_layout;
    title_->validate();
    award_->validate();
    title_->setPosition(std::floor(leading(width_, 0, title_->width())), 0);
    // The award stands at the far side with its bottom level with the title's: heights of 40 and
    // 24 put it at y 16.
    award_->setPosition(std::floor(trailing(width_, 0, award_->width())),
                        std::floor(title_->height() - award_->height()));
    int i = 0;
    // The order of this list must match FIELD_TOPS, which is indexed alongside it.
    for (const auto& f : {email_, firstName_, lastName_, phone_}) f->setPosition(0, FIELD_TOPS[i++]);
}

void PersonalDataComponent::report(bool enabled) {
    // Calls a copy, so the function stays alive even if the host replaces the callback or disposes
    // the form from inside it.
    if (auto cb = submitState_) cb(enabled);
}

void PersonalDataComponent::submitBtnTriggered() {
    if (!built_ || requesting_) return;
    // Old errors are cleared first, so a field that has been corrected does not keep its message.
    for (const auto& f : {email_, firstName_, lastName_, phone_}) f->removeError();
    const std::string email = email_->getText(), fn = firstName_->getText(), ln = lastName_->getText(),
                      ph = phone_->getText();
    const auto codes = Validation::getErrors_PersonalInfo(email, fn, ln, ph);
    // Local errors take the same path as the server's codes, and nothing is sent while there are
    // some.
    if (!codes.empty()) {
        showCodes(codes);
        return;
    }
    requesting_ = true;
    report(false);
    // The request holds only a weak pointer, so it does not keep the form alive, and an answer for
    // a form that is gone or disposed is dropped.
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    auto alive = [weak]() -> std::shared_ptr<PersonalDataComponent> {
        auto self = std::static_pointer_cast<PersonalDataComponent>(weak.lock());
        return self && !self->isDisposed() ? self : nullptr;
    };
    App::_I_().api->userPersonalData(
        email, fn, ln, ph,
        [alive](const nlohmann::json& data) {
            if (auto self = alive()) self->onAnswer(data);
        },
        [alive](const ServerError& error) {
            if (auto self = alive()) self->onFailure(error);
        });
}

void PersonalDataComponent::onAnswer(const nlohmann::json& data) {
    requesting_ = false;
    // Submitting stays off after a success, unlike after a failure.
    report(false);
    App& app = App::_I_();
    std::optional<double> fet;
    if (data.is_object() && data.contains("ud") && data["ud"].is_object()) {
        // A copy, because the answer is const and the missing keys are filled in below.
        nlohmann::json ud = data["ud"];
        // What the answer leaves out is what was typed (the phone also when empty).
        if (!ud.contains("eml")) ud["eml"] = email_->getText();
        if (!ud.contains("fn")) ud["fn"] = firstName_->getText();
        if (!ud.contains("ln")) ud["ln"] = lastName_->getText();
        if (!ud.contains("ph")) ud["ph"] = phone_->getText();
        if (ud.contains("fet") && ud["fet"].is_number()) fet = ud["fet"].get<double>();
        app.user->updateFromVO(ud);
    }
    // Sent after the user data is updated, so listeners that read it find the new values. It is
    // also sent when the answer had no "ud" object.
    app.events->dispatchEventWith(EnergyEvents::INFO_FILLED);
    if (auto screens = ScreenController::instance()) screens->updateCrrScrData();
    // The energy is passed on only when "fet" was a finite number; otherwise this step is skipped.
    if (fet && std::isfinite(*fet)) app.user->onFreeEnergyRecieved(*fet);
    // Comes last and through a copy, since the host may dispose the form here and dispose clears
    // finish_.
    if (auto cb = finish_) cb();
}

void PersonalDataComponent::onFailure(const ServerError& error) {
    // Cleared before the retry is offered, because submitBtnTriggered returns at once while it is
    // set. The retry runs the whole submit again, so it reads and checks the fields as they are
    // then.
    requesting_ = false;
    report(true);
    if (ServerUtils::isNetworkError(error)) {
        signup_layout::offerRetry(error, std::static_pointer_cast<PersonalDataComponent>(shared_from_this()), &PersonalDataComponent::submitBtnTriggered);
        return;
    }
    showCodes(error.errorCodes);
}

// Sends each code's text to the field it belongs to. Codes that belong to none of the four fields
// become a warning popup, one for each code, if there is a popup controller.
void PersonalDataComponent::showCodes(const std::vector<std::int32_t>& codes) {
    const auto& s = App::_I_().languages->STRINGS();
    auto popups = PopupController::instance();
    for (const auto code : codes) {
        const auto shown = SignupErrorCodes::show(SignupErrorCodes::Host::PersonalData, code, s);
        switch (shown.target) {
        case SignupErrorCodes::Target::Email: email_->setError(shown.text); break;
        case SignupErrorCodes::Target::FirstName: firstName_->setError(shown.text); break;
        case SignupErrorCodes::Target::LastName: lastName_->setError(shown.text); break;
        case SignupErrorCodes::Target::Phone: phone_->setError(shown.text); break;
        default:
            if (popups) popups->quickAlertPopup(shown.text, s.warning);
            break;
        }
    }
}

void PersonalDataComponent::dispose() {
    // The host's callbacks are dropped first, so a disposed form can no longer call into its host.
    heightReport_ = nullptr;
    submitState_ = nullptr;
    finish_ = nullptr;
    if (added_) removeEventListener(added_);
    added_ = 0;
    Container::dispose();
}
