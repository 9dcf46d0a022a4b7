/*
 * Draws a text band that fades in and out as a whole and has two looks, floating and resting. It
 * starts transparent and untouchable, and changes of width, text or look end by centring the text
 * again.
 */
#include "ui/tournament/FloatyLabel.h"

#include "platform/anim/FrameClock.h"
#include "platform/anim/Transitions.h"
#include "ui/UITheme.h"
#include "ui/component/UITween.h"
#include "ui/tournament/C.h"

std::shared_ptr<FloatyLabel> FloatyLabel::create(float width) {
    auto f = std::make_shared<FloatyLabel>();
    f->setName("breakTimeFloaty");
    f->pad_ = platform::Quad::create(width, static_cast<float>(C::BREAKTIME_FLOATY_HEIGHT), 0x080a0c);
    f->pad_->setLayoutRole(platform::LayoutRole::Backdrop);
    f->addChild(f->pad_);
    f->label_ = MyLabel::create();
    f->label_->setName("breakTimeText");
    f->addChild(f->label_);
    f->setAlpha(0);
    f->setTouchable(false);
    // Styles the label and centres it, so both children must exist by now.
    f->setFloating(false);
    f->setPivot(width / 2, static_cast<float>(C::BREAKTIME_FLOATY_HEIGHT) / 2);
    return f;
}

void FloatyLabel::setBandWidth(float width) {
    pad_->setWidth(width);
    // The pivot follows the width, so the band stays centred on its position.
    setPivot(width / 2, static_cast<float>(C::BREAKTIME_FLOATY_HEIGHT) / 2);
    centreText();
}

void FloatyLabel::setText(const std::string& text) {
    label_->setText(text);
    centreText();
}

void FloatyLabel::centreText() {
    label_->validate();
    label_->setPosition((pad_->width() - label_->width()) / 2, (pad_->height() - label_->height()) / 2);
}

void FloatyLabel::setEnabled(bool on) {
    // A repeated call leaves a running fade alone.
    if (on == enabled_) return;
    enabled_ = on;
    auto self = std::static_pointer_cast<platform::DisplayObject>(shared_from_this());
    // Removes the opposite fade, which would otherwise compete for the same alpha.
    platform::FrameClock::main().removeTweens(this);
    UITween::to(self, FADE_SECONDS, platform::Transitions::LINEAR, UITween::Prop::Alpha, on ? 1 : 0);
}

void FloatyLabel::setFloating(bool on) {
    floating_ = on;
    // Changes the pad alone; the band's own alpha belongs to the fade.
    pad_->setAlpha(on ? 0.6f : 0.25f);
    label_->style(on ? UITheme::TEXT_FORMAT_GREEN_25 : UITheme::TEXT_FORMAT_25);
    centreText();
}

void FloatyLabel::dispose() {
    platform::FrameClock::main().removeTweens(this);
    Container::dispose();
}
