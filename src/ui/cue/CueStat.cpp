#include "ui/cue/CueStat.h"

#include <algorithm>
#include <cmath>

#include "ui/UITheme.h"
#include "ui/component/UIImages.h"

CueStat::CueStat(const std::string& title) {
    const auto& d = uiDirection();
    const float o = static_cast<float>(d.orientation);
    title_ = MyLabel::create(title);
    title_->style(UITheme::TEXT_FORMAT_15);
    title_->textHorizontalAlign(std::string(d.alignmentInvert));
    title_->setWidth(TITLE_WIDTH);
    title_->setTouchable(false);
    title_->validate();
    addChild(title_);

    bar_ = UIImages::image("energy");
    bar_->setTouchable(false);
    // Its own size: its bounds are cut by the clip.
    const float bw = bar_->quadWidth(), bh = bar_->quadHeight();
    bar_->setPivot(std::floor(bw / 2), 0);
    addChild(bar_);

    // The row is mirrored in right-to-left layout inside its own width.
    const float rowWidth = TITLE_WIDTH + GAP + bw;
    rowWidth_ = rowWidth;
    const float R = static_cast<float>(d.RTLneededOffsetValue);
    title_->setPosition(rowWidth * R - TITLE_WIDTH * R, 0);
    const float barTop = std::floor((title_->height() - bh) / 2);
    bar_->setPosition((TITLE_WIDTH + GAP + std::floor(bw / 2)) * o + rowWidth * R, barTop);

    clip_ = platform::Quad::create(1, bh, 0xFFFFFF);
    clip_->setTouchable(false);
    // Its leading end stays at the bar's leading end; the scale grows it away
    // from the title in either direction.
    clip_->setScaleX(o);
    clip_->setPosition((TITLE_WIDTH + GAP) * o + rowWidth * R, barTop);
    addChild(clip_);
    bar_->setMask(clip_);
}

void CueStat::setValue(double current, double max) {
    const float bw = bar_->quadWidth();
    double ratio = max > 0 ? current / max : 0;
    if (!(ratio > 0)) ratio = 0;
    ratio = std::min(ratio, 1.0);
    clip_->setWidth(static_cast<float>(bw * ratio));
}
