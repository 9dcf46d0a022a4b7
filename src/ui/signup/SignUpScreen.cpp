/*
 * Shows one of two panels over a shared background and passes the loading rotation on to the
 * continuation. A login or guest entry goes there directly, while a registration first replaces
 * the account form with the personal-data step. Either panel sets the background height through
 * its callback.
 */
#include "ui/signup/SignUpScreen.h"

#include <cmath>

#include "App.h"
#include "ui/component/UIImages.h"

SignUpScreen::SignUpScreen() {
    addToHistory = false;
    setName("SignUpScreen");
}

void SignUpScreen::setExtraData(const ExtraData& extra) {
    // Without a callback at index 0 the present one stays.
    if (const auto* cb = extraAt<Continuation>(extra, 0)) continuation_ = *cb;
}

void SignUpScreen::initialize() {
    bg_ = UIImages::plate("popup_bg", PANEL_WIDTH, 530);
    addChild(bg_);
    form_ = SignupComponent::create();
    form_->bgHeightCallback([this](float h) { setBackgroundHeight(h); });
    form_->loginSuceessCallback([this](double rotation, bool registered) { onSignedIn(rotation, registered); });
    addChild(form_);
}

void SignUpScreen::setBackgroundHeight(float h) {
    if (bg_) bg_->setHeight(h);
}

std::shared_ptr<platform::Container> SignUpScreen::panel() const {
    if (step_) return step_;
    return form_;
}

void SignUpScreen::onStageResize(const platform::Event*) {
    setScale(static_cast<float>(App::DRAW_SCALE_FACTOR()));
    const float left = static_cast<float>(std::floor((App::DESIGN_W() - PANEL_WIDTH) / 2));
    if (bg_) bg_->setPosition(left, TOP);
    if (auto p = panel()) p->setPosition(left, TOP);
}

void SignUpScreen::onSignedIn(double rotation, bool registered) {
    if (!registered) {
        if (auto& overlay = App::_I_().overlay) overlay->push().init();
        if (auto cb = continuation_) cb(rotation);
        return;
    }
    // The form is still running its success callback here; the strong reference held in its answer
    // handler keeps it alive past this reset.
    if (form_) {
        form_->removeFromParent();
        form_->dispose();
        form_ = nullptr;
    }
    // Weak, because the screen owns the step and the step owns this callback: a strong reference
    // would form a cycle.
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    step_ = PersonalInfoForSignUp::create([weak](double r) {
        auto self = std::static_pointer_cast<SignUpScreen>(weak.lock());
        if (!self || self->isDisposed()) return;
        if (auto& overlay = App::_I_().overlay) overlay->push().init();
        if (auto cb = self->continuation_) cb(r);
    });
    step_->bgHeightCallback([this](float h) { setBackgroundHeight(h); });
    setBackgroundHeight(PersonalInfoForSignUp::HEIGHT);
    addChild(step_);
    // The new panel has no position yet, and the handler ignores its event, so null will do.
    onStageResize(nullptr);
}

void SignUpScreen::dispose() {
    continuation_ = nullptr;
    BaseScr::dispose();
}
