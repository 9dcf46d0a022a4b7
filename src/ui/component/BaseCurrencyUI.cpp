/*
 * Builds and lays out a counter of background, value, title and icon. The constructor only stores
 * the strings; build() makes the children, calling the subclass hooks on the way, then places them
 * and calls built() last. Later, setValue() changes the text and bumps the icon, and
 * updateOrientation() mirrors the background and places everything again. The bump tween and the
 * click listener last until dispose().
 */
#include "ui/component/BaseCurrencyUI.h"

#include <cmath>

#include "platform/anim/Transitions.h"
#include "ui/UITheme.h"
#include "ui/component/UIImages.h"
#include "ui/component/UITween.h"

BaseCurrencyUI::BaseCurrencyUI(std::string title, std::string value, std::string iconTexture)
    : titleText_(std::move(title)), valueText_(std::move(value)), iconName_(std::move(iconTexture)) {}

void BaseCurrencyUI::build() {
    sound_ = &playButtonClick;
    bg_ = UIImages::image("currency-bg");
    bg_->setTouchable(true);
    // With the pivot in the middle, the scale of -1 in updateOrientation() flips the picture in
    // place instead of throwing it to the other side.
    bg_->setPivotX(bg_->width() / 2);
    bg_->setLayoutRole(platform::LayoutRole::Backdrop);
    addChild(bg_);
    txt_ = MyLabel::create(valueText_);
    txt_->textHorizontalAlign("center");
    txt_->setWidth(115);
    addChild(txt_);
    txt_->validate();
    // Runs before the title and icon exist, so an override can use the background and value label
    // but not those two.
    initExtraComponents();
    title_ = MyLabel::create(titleText_);
    title_->style(UITheme::TEXT_FORMAT_18);
    title_->textHorizontalAlign("center");
    title_->setWidth(115);
    addChild(title_);
    title_->validate();
    icon_ = UIImages::image(iconName_);
    icon_->setTouchable(true);
    addChild(icon_);
    // The icon hangs over the bar's end and the title sits on its top edge.
    declareOverlap(icon_, bg_);
    declareOverlap(title_, bg_);
    updateOrientation();
    built();
}

void BaseCurrencyUI::updateOrientation() {
    bg_->setScaleX(static_cast<float>(uiDirection().orientation));
    setPositions();
}

void BaseCurrencyUI::setPositions() {
    const auto& d = uiDirection();
    // With L 1 and R 0 the title and value stand at x 72 and the icon at 0; with L 0 and R 1 they
    // stand at 42 and 155.
    const float L = static_cast<float>(d.LTRneededOffsetValue), R = static_cast<float>(d.RTLneededOffsetValue);
    title_->setPosition(42 + 30 * L, 0);
    icon_->setPosition(155 * R, 8);
    bg_->setPosition(60 * L + std::floor(bg_->texture() ? bg_->texture()->width() / 2 : bg_->width() / 2), 23);
    txt_->setPosition(42 + 30 * L, 28);
}

void BaseCurrencyUI::setValue(const std::string& text) {
    if (text == txt_->text()) return;
    txt_->setText(text);
    auto& clock = platform::FrameClock::main();
    // An earlier bump still running would pull the scale against the new one. The handle is kept
    // so that dispose() can stop it too.
    if (bump_) clock.remove(bump_);
    icon_->setScale(1.2f);
    auto t = UITween::to(icon_, 0.4, platform::Transitions::EASE_OUT_BACK, UITween::Prop::Scale, 1);
    bump_ = clock.handleOf(t.get());
}

void BaseCurrencyUI::enableClickSound(bool on) {
    // Dropping the old listener first keeps a repeated call from playing the sound twice per tap.
    if (soundListener_) removeEventListener(soundListener_);
    soundListener_ = 0;
    if (!on) return;
    soundListener_ = addTouchEndListener(*this, [this] {
        if (sound_) sound_();
    });
}

void BaseCurrencyUI::dispose() {
    enableClickSound(false);
    if (bump_) platform::FrameClock::main().remove(bump_);
    bump_ = 0;
    platform::Container::dispose();
}
