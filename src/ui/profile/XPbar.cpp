/*
 * Draws experience as a filler picture cut off by a mask, with the numbers written over it.
 * updateData keeps both counts, resizes the mask and rewrites the label; updateOrentation uses the
 * kept counts to write the label again, as its word order follows the reading direction. Both end
 * in layout, which mirrors the pictures and places the label.
 */
#include "ui/profile/XPbar.h"

#include <algorithm>
#include <cmath>

#include "App.h"
#include "lang/LanguageManager.h"
#include "ui/UITheme.h"
#include "ui/component/UIImages.h"

namespace {
std::string xpWord() {
    if (App::hasInstance() && App::_I_().languages) return App::_I_().languages->STRINGS().XP;
    return "XP";
}
} // namespace

XPbar::XPbar(std::uint32_t experience, std::uint32_t maximum) {
    setTouchable(false);
    background_ = UIImages::image("xpbar-bg");
    background_->setLayoutRole(platform::LayoutRole::Backdrop);
    addChild(background_);
    filler_ = UIImages::image("xpbar-bar");
    addChild(filler_);
    // The mask lives in the filler's own space, so it starts at the
    // filler's leading end whichever way the filler is turned.
    mask_ = platform::Quad::create(1, filler_->height() > 0 ? filler_->height() : 1, 0xFFFFFF);
    filler_->setMask(mask_);
    label_ = MyLabel::create();
    label_->style(UITheme::TEXT_FORMAT_18);
    label_->setWidth(LABEL_WIDTH);
    addChild(label_);
    // The numbers are written on the bar.
    declareOverlap(label_, filler_);
    // Comes last, as updateData uses the filler, the mask and the label made above.
    updateData(experience, maximum);
}

float XPbar::fillWidth(std::uint32_t experience, std::uint32_t maximum, float fillerWidth) {
    // A zero maximum can't be divided by, so it gives the same 1 unit sliver as zero experience.
    if (maximum == 0) return 1;
    // The casts avoid integer division, which would give 0 below the maximum, and the cap keeps
    // surplus experience from widening the mask. On a filler 200 wide, 120 of 500 gives 1 + 200 *
    // 0.24 = 49, and 600 of 500 gives 201.
    const double ratio = std::min(1.0, static_cast<double>(experience) / static_cast<double>(maximum));
    return static_cast<float>(1 + fillerWidth * ratio);
}

std::string XPbar::labelText(std::uint32_t experience, std::uint32_t maximum, const std::string& word, bool rtl) {
    const std::string numbers = std::to_string(experience) + " / " + std::to_string(maximum);
    // The order is swapped in the string itself: "XP 120 / 500" left to right, "120 / 500 XP"
    // right to left.
    return rtl ? numbers + " " + word : word + " " + numbers;
}

void XPbar::updateData(std::uint32_t experience, std::uint32_t maximum) {
    experience_ = experience;
    maximum_ = maximum;
    // The texture's width is used, so the mirroring scale set in layout plays no part. Without a
    // texture it is 0 and the fill is 1.
    fill_ = fillWidth(experience, maximum, filler_->texture() ? static_cast<float>(filler_->texture()->width()) : 0);
    mask_->setWidth(fill_);
    label_->setText(labelText(experience, maximum, xpWord(), uiDirection().orientation < 0));
    layout();
}

void XPbar::updateOrentation() {
    label_->setText(labelText(experience_, maximum_, xpWord(), uiDirection().orientation < 0));
    layout();
}

// The bar is as large as its background picture; without a texture both sizes are 0.
float XPbar::width() { return background_->texture() ? static_cast<float>(background_->texture()->width()) : 0; }
float XPbar::height() { return background_->texture() ? static_cast<float>(background_->texture()->height()) : 0; }

void XPbar::layout() {
    const auto& d = uiDirection();
    const bool rtl = d.orientation < 0;
    const float w = width(), h = height();
    const float fh = filler_->texture() ? static_cast<float>(filler_->texture()->height()) : 0;
    // Both pictures are mirrored for right to left.
    background_->setScaleX(rtl ? -1.f : 1.f);
    // A scale of -1 draws the picture leftwards from its x, so x moves to the far end: a bar 300
    // wide at x 300 still covers 0 to 300. The filler is moved the same way, less its inset.
    background_->setX(rtl ? w : 0);
    filler_->setScaleX(rtl ? -1.f : 1.f);
    filler_->setX(rtl ? w - FILLER_INSET_X : FILLER_INSET_X);
    filler_->setY(std::floor((h - fh) / 2));
    // The label's box has a fixed width, so placing the box isn't enough: the alignment decides at
    // which end of it the text stands.
    label_->textHorizontalAlign(std::string(d.alignmentInvert));
    // Needed before height() is read for the vertical centring.
    label_->validate();
    // The label's trailing edge lies LABEL_INSET inside the bar's trailing end.
    label_->setX(rtl ? LABEL_INSET : w - LABEL_INSET - LABEL_WIDTH);
    label_->setY(std::floor((h - label_->height()) / 2));
}
