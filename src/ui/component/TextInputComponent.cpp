/*
 * Builds a framed input with an icon and a hint line and fits them to the component's width. The
 * constructor and setWidth both size the field, validate it and centre its pivot before layout(),
 * which reads the measured sizes. An error borrows the hint line and tints the frame and icon,
 * while hint_ keeps the normal text for removeError.
 */
#include "ui/component/TextInputComponent.h"

#include <cmath>

#include "ui/UITheme.h"
#include "ui/component/UIImages.h"

TextInputComponent::TextInputComponent(const std::string& prompt, const std::string& iconTextureName,
                                       const std::string& hint, bool displayAsPassword,
                                       std::optional<std::string> restrict, int maxChars, bool isKeySensitive)
    : hint_(hint) {
    const auto& d = uiDirection();
    frame_ = UIImages::plate("inputfield-frame", width_, 51);
    addChild(frame_);

    input_ = CustomTextInput::create();
    input_->textHorizontalAlign(std::string(d.alignment));
    input_->isKeySensitive(isKeySensitive);
    // The 60 is 50 on the icon's side plus 10 on the far side.
    input_->setWidth(width_ - 60);
    input_->displayAsPassword(displayAsPassword);
    input_->style(UITheme::TEXT_FORMAT_30);
    input_->prompt(prompt);
    input_->restrict(restrict);
    input_->maxChars(maxChars);
    input_->setTouchable(true);
    addChild(input_);
    input_->validate();
    input_->alignPivotToCenter();

    icon_ = UIImages::image(iconTextureName);
    icon_->alignPivotToCenter();
    icon_->setTouchable(false);
    addChild(icon_);

    hintLine_ = MyLabel::create(hint_);
    hintLine_->style(UITheme::TEXT_FORMAT_15);
    hintLine_->textHorizontalAlign(std::string(d.alignmentInvert));
    hintLine_->setWidth(width_ - 14);
    addChild(hintLine_);
    hintLine_->validate();
    layout();
}

void TextInputComponent::layout() {
    ++layouts_;
    const auto& d = uiDirection();
    const float iconW = std::floor(icon_->width() / 2), iconH = std::floor(icon_->height() / 2);
    icon_->setPosition((12 + iconW) * d.orientation + width_ * d.RTLneededOffsetValue, 12 + iconH);
    // The pivot is the field's centre. At width 690 the field is 630 wide: orientation 1 with
    // offset 0 puts the centre at 365, orientation -1 with offset 1 at 325.
    input_->setPosition((50 + std::floor(input_->width() / 2)) * d.orientation + width_ * d.RTLneededOffsetValue,
                        icon_->y());
    // With 7 free on both sides the line needs no mirroring; its text alignment alone follows the
    // direction.
    hintLine_->setPosition(7, 53);
}

void TextInputComponent::setWidth(float w) {
    // An unchanged width costs no validation and no layout.
    if (w == width_) return;
    width_ = w;
    frame_->setWidth(w);
    hintLine_->setWidth(w - 14);
    input_->setWidth(w - 60);
    input_->validate();
    input_->alignPivotToCenter();
    layout();
}

void TextInputComponent::updateHint(const std::string& hint) {
    hint_ = hint;
    hintLine_->setText(hint);
}

void TextInputComponent::setError(const std::string& message) {
    error_ = true;
    hintLine_->style(UITheme::TEXT_FORMAT_ERROR);
    hintLine_->textHorizontalAlign(std::string(uiDirection().alignment));
    hintLine_->setText(message);
    icon_->setTint(ERROR_TINT);
    frame_->setTint(ERROR_TINT);
}

void TextInputComponent::removeError() {
    error_ = false;
    hintLine_->style(UITheme::TEXT_FORMAT_15);
    hintLine_->textHorizontalAlign(std::string(uiDirection().alignmentInvert));
    // The text comes from hint_, so a hint given to updateHint during the error is the one that
    // appears.
    hintLine_->setText(hint_);
    icon_->setTint(0xFFFFFF);
    frame_->setTint(0xFFFFFF);
}
