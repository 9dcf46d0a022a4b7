#include "ui/hud/TurnTimer.h"

#include <cmath>

#include "billiard/sound/GameSoundsController.h"
#include "platform/display/Quad.h"
#include "ui/UITheme.h"
#include "ui/component/UIImages.h"

namespace {
constexpr double PI = 3.141592653589793;
}

TurnTimer::TurnTimer() {
    bg_ = UIImages::image("timer_bg");
    bg_->alignPivotToCenter();
    bg_->setPosition(0, -80);
    addChild(bg_);
    bar_ = UIImages::image("timer_bar");
    bar_->alignPivotToCenter();
    bar_->setPosition(0, -80);
    bar_->setColor(COLOR_NORMAL);
    addChild(bar_);
    // The ring, its bar and the seconds make one dial.
    setLayoutRole(platform::LayoutRole::Picture);
    // Only the dial's lower cap, between the header's top edge and its slot
    // rows (70 down), is ever drawn: the ring turns about a point above the
    // edge, and the bar's turned square would otherwise reach over the slots.
    auto window = platform::Quad::create(300, 70, 0xffffff);
    window->setPosition(-150, 0);
    window->setTouchable(false);
    setMask(window);
    label_ = MyLabel::create();
    label_->style(UITheme::TEXT_FORMAT_30);
    label_->textHorizontalAlign("center");
    label_->setWidth(100);
    label_->setPivotX(50);
    label_->setPosition(0, 15);
    label_->setTouchable(false);
    addChild(label_);
}

void TurnTimer::setRatio(double r) {
    // The match's turn timer reads NaN before its first start; taking that
    // as a full turn keeps the dial still instead of turning it by NaN.
    if (!std::isfinite(r)) r = 1;
    if (hasRatio_ && r == ratio_) return;
    hasRatio_ = true;
    ratio_ = r;
    bar_->setRotation(static_cast<float>(0.667 * PI * (1 - r) * orientation));
    if (r >= 1 || r <= 0)
        setPhase(PHASE_OFF);
    else if (r < 0.25)
        setPhase(PHASE_CRITICAL);
    else
        setPhase(PHASE_NORMAL);
}

void TurnTimer::setPhase(int phase) {
    if (phase == phase_) return;
    if (phase_ == PHASE_CRITICAL && sounds) sounds->stopTimerEnd();
    phase_ = phase;
    if (phase_ == PHASE_CRITICAL && sounds) sounds->playTimerEnd();
    bar_->setColor(phase_ == PHASE_CRITICAL ? COLOR_CRITICAL : COLOR_NORMAL);
}

void TurnTimer::setText(const std::string& text) {
    if (text == label_->text()) return;
    label_->setText(text);
}

void TurnTimer::setIsRunning(bool flag) {
    if (flag == isRunning_) return;
    isRunning_ = flag;
    if (!isRunning_ && sounds) sounds->stopTimerEnd();
}

void TurnTimer::dispose() {
    if (sounds) sounds->stopTimerEnd();
    sounds.reset();
    Container::dispose();
}
