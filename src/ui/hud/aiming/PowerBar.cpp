#include "ui/hud/aiming/PowerBar.h"

#include <cmath>

#include "App.h"
#include "platform/display/DisplayEvents.h"
#include "platform/display/TouchEvent.h"
#include "ui/component/UIImages.h"
#include "ui/hud/aiming/AimingHelpers.h"

namespace {
// The part of the way toward shown or hidden the bar fades per frame.
constexpr double FADE = 0.125;
// The cue's right end lies this far past the bar's right end at power 0.
constexpr float CUE_OVERHANG = 5;
} // namespace

PowerBar::PowerBar() {
    background_ = UIImages::image("powerbar_bg");
    bgW_ = background_->quadWidth();
    bgH_ = background_->quadHeight();
    background_->setPivot(std::floor(bgW_ / 2), std::floor(bgH_ / 2));
    background_->setPosition(std::floor(bgW_ / 2), std::floor(bgH_ / 2));
    background_->setTouchable(false);
    background_->setLayoutRole(platform::LayoutRole::Backdrop);
    addChild(background_);

    touchArea_ = platform::Quad::create(bgW_, bgH_, 0xffffff);
    touchArea_->setAlpha(0);
    addChild(touchArea_);

    cue_ = UIImages::image("cue-1");
    cue_->setTouchable(false);
    cue_->setPivotX(cue_->quadWidth() - bgW_ - CUE_OVERHANG);
    addChild(cue_);

    mask_ = platform::Quad::create(bgW_ - 2, bgH_, 0xffffff);
    mask_->setX(2);
    mask_->setTouchable(false);
    addChild(mask_);
    cue_->setMask(mask_);

    setOrientation(ORIENTATION_HORIZONTAL);

    addEventListener(platform::DisplayEvents::ADDED_TO_STAGE, [this](platform::Event&) {
        if (listening_) return;
        listening_ = true;
        touchArea_->addEventListener(platform::DisplayEvents::TOUCH, [this](platform::Event& e) { onTouch(e); });
    });
}

double PowerBar::travel() const { return mask_->quadWidth() - 4.0; }

void PowerBar::setOrientation(int value) {
    if (value == orientation_) return;
    orientation_ = value;
    applyOrientation();
}

void PowerBar::applyOrientation() {
    const double a = App::STAGE_ASPECT_RATIO();
    const bool horizontal = orientation_ == ORIENTATION_HORIZONTAL;
    // The bar is laid over the table's short side when vertical and along the
    // bottom when horizontal: the touch area grows across it as the screen
    // gets wider, where there is room beside the table.
    touchAreaScale_ = horizontal ? 1.7 - 1.2 * std::abs(1.66667 - a - 0.3333) : 1.7 - 1.2 * (1.66667 - a);
    background_->setScaleY(horizontal ? -1.f : 1.f);
    cue_->setY(horizontal ? 10.f : 5.f);
    const float h = static_cast<float>(bgH_ * touchAreaScale_);
    touchArea_->setSize(bgW_, h);
    touchArea_->setY(-std::floor((h - bgH_) / 2));
}

void PowerBar::setEnabled(bool value) {
    enabled_ = value;
    setTouchable(value);
}

void PowerBar::advanceTime(double) {
    aiming::fadeStep(*this, enabled_, FADE);
    cue_->setX(static_cast<float>(-power_ * travel()));
}

void PowerBar::setCueAsset(const std::string& textureName) {
    cue_->setTexture(UIImages::texture(textureName));
    cue_->readjustSize();
    cue_->setPivotX(cue_->quadWidth() - bgW_ - CUE_OVERHANG);
}

void PowerBar::onTurnEnd() {
    drag_ = 0;
    dragging_ = false;
}

float PowerBar::height() { return orientation_ == ORIENTATION_VERTICAL ? bgW_ : bgH_; }

bool PowerBar::contentBounds(const platform::Matrix& toTarget, platform::Rectangle& out) {
    return aiming::childBounds(*background_, toTarget, out);
}

void PowerBar::onTouch(platform::Event& e) {
    auto* te = platform::TouchEvent::from(e);
    if (!te || !enabled_) return;
    auto touch = te->getTouch(touchArea_.get());
    if (!touch) return;
    if (touch->phase == platform::TouchPhase::Moved) {
        // Toward the bar's start adds power, back toward its end takes it away.
        const platform::Point move = touch->getMovement(this);
        dragging_ = true;
        drag_ += -move.x / travel();
        auto onDrag = callbacks.onDrag;
        onDrag(drag_);
    } else if (touch->phase == platform::TouchPhase::Ended) {
        if (!dragging_) return;
        const bool shoot = drag_ > MIN_SHOT_DRAG;
        drag_ = 0;
        if (shoot) {
            auto onRelease = callbacks.onRelease;
            onRelease();
        } else {
            auto onDrag = callbacks.onDrag;
            onDrag(0);
        }
    }
}
