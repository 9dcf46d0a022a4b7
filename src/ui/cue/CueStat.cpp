#include "ui/cue/CueStat.h"

#include <algorithm>
#include <cmath>

#include "ui/UITheme.h"
#include "ui/component/UIImages.h"

CueStat::CueStat(const std::string& title) {
    const auto& d = uiDirection();
    const float o = static_cast<float>(d.orientation), R = static_cast<float>(d.RTLneededOffsetValue);
    title_ = MyLabel::create(title);
    title_->style(UITheme::TEXT_FORMAT_15);
    title_->textHorizontalAlign(std::string(d.alignmentInvert));
    title_->setWidth(TITLE_WIDTH);
    title_->setTouchable(false);
    title_->validate();
    addChild(title_);

    bar_ = UIImages::image("energy");
    bar_->setTouchable(false);
    barWidth_ = bar_->quadWidth();
    const float bh = bar_->quadHeight();
    // The row is mirrored in right-to-left layout inside its own width; the
    // bar's leading end stays next to the title.
    const float rowW = rowWidth();
    title_->setPosition((rowW - TITLE_WIDTH) * R, 0);
    bar_->setPivot(0, 0);
    bar_->setScaleX(o);
    bar_->setPosition((TITLE_WIDTH + GAP) * o + rowW * R, std::floor((title_->height() - bh) / 2));
    addChild(bar_);
    setValue(0, 1);
}

void CueStat::setValue(double current, double max) {
    double ratio = max > 0 ? current / max : 0;
    if (!(ratio > 0)) ratio = 0;
    ratio = std::min(ratio, 1.0);
    shown_ = static_cast<float>(barWidth_ * ratio);
    bar_->setVisible(ratio > 0);
    if (ratio > 0) {
        bar_->setTextureWindow(platform::Rectangle{0, 0, static_cast<float>(ratio), 1});
        bar_->setSize(shown_, bar_->quadHeight());
    }
}
