/*
 * Runs the personal-data step from its first appearance on the stage to a single end. The
 * first-stage listener calls build, which wires the form's callbacks to the submit button and the
 * loading indicator. A submit goes through the form, which answers with onSubmitState and
 * onFinished, while a skip goes straight to end. Both ways meet there, and the callback runs at
 * most once.
 */
#include "ui/signup/PersonalInfoForSignUp.h"

#include <cmath>
#include <limits>

#include "platform/controls/Button.h"
#include "platform/display/DisplayEvents.h"
#include "ui/component/LoadingIndicator.h"
#include "ui/component/UIImages.h"
#include "ui/popups/PopupController.h"
#include "ui/signup/SignupLayout.h"

namespace {
constexpr float SIDE = 33;
constexpr float BOTTOM = 22;
constexpr float FORM_TOP = 45;
} // namespace

std::shared_ptr<PersonalInfoForSignUp> PersonalInfoForSignUp::create(Done done) {
    auto c = std::make_shared<PersonalInfoForSignUp>(std::move(done));
    c->setName("PersonalInfoForSignUp");
    c->added_ = signup_layout::buildOnFirstStage(c, &PersonalInfoForSignUp::build, &PersonalInfoForSignUp::built_);
    return c;
}

void PersonalInfoForSignUp::build() {
    // Set before anything else, so that joining the stage again does not build twice and the
    // layout call below passes its guard.
    built_ = true;
    form_ = PersonalDataComponent::create();
    form_->bgHeightCallback([this](float) {
        // The height the form reports is dropped: the panel has a fixed size, so the listener is
        // told that one.
        if (heightReport_) heightReport_(HEIGHT);
    });
    form_->submitBtnEnableCallback([this](bool enabled) { onSubmitState(enabled); });
    form_->finishCallback([this] { onFinished(); });

    submit_ = MyTextureButton::fromName("register-btn");
    submit_->setName("personalSubmit");
    submit_->addEventListener(platform::Button::TRIGGERED, [this](platform::Event&) { submit(); });

    skip_ = signup_layout::framedButton("play-guest-frame", "skip-btn");
    skip_.button->addEventListener(platform::Button::TRIGGERED, [this](platform::Event&) { skip(); });

    addChild(submit_);
    addChild(skip_.holder);
    // The form builds itself (and reports its height) as it joins the stage.
    addChild(form_);
    layout();
}

void PersonalInfoForSignUp::layout() {
    if (!built_) return;
    form_->setPosition(std::floor((WIDTH - form_->width()) / 2), FORM_TOP);
    signup_layout::layoutBottomRow(WIDTH, HEIGHT, SIDE, BOTTOM, skip_, submit_);
}

void PersonalInfoForSignUp::submit() {
    if (form_) form_->submitBtnTriggered();
}

void PersonalInfoForSignUp::skip() { end(std::numeric_limits<double>::quiet_NaN()); }

void PersonalInfoForSignUp::onSubmitState(bool enabled) {
    // The form's button state doubles as its request state: disabled shows the indicator, enabled
    // takes it away.
    submit_->setEnabled(enabled);
    if (enabled) {
        removeLoading();
        return;
    }
    // One indicator for the whole request.
    if (loading_) return;
    loading_ = LoadingIndicator::create(true);
    if (auto popups = PopupController::instance()) popups->showLoadingIndicator(loading_);
}

void PersonalInfoForSignUp::onFinished() {
    // Read before removeLoading, which empties loading_.
    const double rotation = loading_ ? loading_->rotationState() : std::numeric_limits<double>::quiet_NaN();
    removeLoading();
    end(rotation);
}

void PersonalInfoForSignUp::end(double rotation) {
    // Emptying done_ first makes a second finish or skip do nothing, and the local copy outlives a
    // dispose made by the callback.
    if (auto done = std::exchange(done_, nullptr)) done(rotation);
}

void PersonalInfoForSignUp::removeLoading() {
    if (!loading_) return;
    auto l = std::exchange(loading_, nullptr);
    l->removeFromParent();
    l->dispose();
}

void PersonalInfoForSignUp::dispose() {
    removeLoading();
    done_ = nullptr;
    heightReport_ = nullptr;
    if (added_) removeEventListener(added_);
    added_ = 0;
    Container::dispose();
}
