/*
 * Shows a turning spinner, with an optional touch-blocking wall and hint text. create() adds the
 * stage listeners after construction; they start the clock function when the view enters the stage
 * and stop it when it leaves. Each tick runs advance(), which darkens the wall, turns the spinner
 * and calls the owner's hook. The angle is derived from step_, a count of whole and part turns.
 */
#include "ui/component/LoadingIndicator.h"

#include <cmath>
#include <numbers>

#include "App.h"
#include "platform/display/DisplayEvents.h"
#include "ui/UITheme.h"
#include "ui/component/UIImages.h"

LoadingIndicator::LoadingIndicator(bool modal, const std::string& text) : modal_(modal) {
    if (modal_) {
        wall_ = platform::Quad::create(std::floor(static_cast<float>(App::DESIGN_W())), App::DESIGH_H, WALL_COLOR);
        wall_->setAlpha(0);
        wall_->setTouchable(true);
        wall_->setLayoutRole(platform::LayoutRole::Backdrop);
        addChild(wall_);
    }
    spinner_ = UIImages::image("debug_loader");
    spinner_->alignPivotToCenter();
    spinner_->setTouchable(false);
    spinner_->setBlendMode(platform::BlendMode::Add);
    addChild(spinner_);
    // Needs the spinner to exist already: the first setText() calls updateSize(), which places it.
    if (!text.empty()) setText(text);
    updateSize();
}

void LoadingIndicator::listen() {
    added_ = addEventListener(platform::DisplayEvents::ADDED_TO_STAGE, [this](platform::Event&) {
        // A second clock function would double the speed, and the first one's handle would be
        // lost.
        if (clockHandle_) return;
        // The clock gets only a weak pointer, so it does not keep the view alive; the lock taken
        // on each tick holds the view until advance() returns.
        std::weak_ptr<platform::DisplayObject> w = weak_from_this();
        clockHandle_ = platform::FrameClock::main().addFunction(
            [w](double dt) {
                if (auto self = std::static_pointer_cast<LoadingIndicator>(w.lock())) self->advance(dt);
            },
            w);
    });
    removed_ = addEventListener(platform::DisplayEvents::REMOVED_FROM_STAGE, [this](platform::Event&) {
        platform::FrameClock::main().remove(clockHandle_);
        clockHandle_ = 0;
    });
}

void LoadingIndicator::setText(const std::string& val) {
    if (!label_) {
        label_ = MyLabel::create();
        label_->style(UITheme::TEXT_FORMAT_BLUE);
        label_->textHorizontalAlign("center");
        label_->setWordWrap(true);
        label_->setTouchable(false);
        addChild(label_);
        updateSize();
    }
    label_->setText(val);
}

void LoadingIndicator::dismissModalAnimation(bool dismiss) {
    // Jumps to the final darkness, leaving advance() nothing to fade; false changes nothing.
    if (dismiss && wall_) wall_->setAlpha(static_cast<float>(WALL_ALPHA));
}

double LoadingIndicator::rotationState() const {
    constexpr double turn = 2 * std::numbers::pi;
    // Only the part turn counts: step_ 1.25 gives a quarter turn, pi / 2.
    return std::fmod(step_ * turn, turn);
}

void LoadingIndicator::rotationState(double angle) {
    constexpr double turn = 2 * std::numbers::pi;
    // The added turn keeps angles down to minus one turn from going negative: -pi / 2 becomes
    // step_ 0.75, read back as 3 pi / 2.
    step_ = (angle + turn) / turn;
    spinner_->setRotation(static_cast<float>(rotationState()));
}

void LoadingIndicator::advance(double dt) {
    if (wall_ && wall_->alpha() < WALL_ALPHA) {
        // At 3.5 per second the wall reaches 0.7 after 0.2 s; the clamp stops a long frame from
        // overshooting.
        double a = wall_->alpha() + 3.5 * dt;
        if (a > WALL_ALPHA) a = WALL_ALPHA;
        wall_->setAlpha(static_cast<float>(a));
    }
    step_ += dt;
    spinner_->setRotation(static_cast<float>(rotationState()));
    if (onAdvanceTime) {
        // The hook may clear or replace onAdvanceTime, for example through dispose(), so a copy is
        // run that outlives the change.
        auto hook = onAdvanceTime;
        hook();
    }
}

void LoadingIndicator::updateSize() {
    const float w = std::floor(static_cast<float>(App::DESIGN_W()));
    if (wall_) wall_->setSize(w, App::DESIGH_H);
    spinner_->setPosition(std::floor(w / 2), std::floor(App::DESIGH_H / 2.0f));
    if (label_) {
        label_->setX(100);
        // Leaves 100 free on both sides: a design width of 1000 gives a label 800 wide.
        label_->setWidth(w - 200);
        label_->setY(App::DESIGH_H / 2.0f + 200);
    }
}

void LoadingIndicator::dispose() {
    // Lets go of whatever the owner's hook captured.
    onAdvanceTime = nullptr;
    if (clockHandle_) platform::FrameClock::main().remove(clockHandle_);
    clockHandle_ = 0;
    removeEventListener(added_);
    removeEventListener(removed_);
    platform::Container::dispose();
}
