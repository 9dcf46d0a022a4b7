/*
 * Lays out one icon beside an optional label and sizes the radio to fit both. Each draw picks the
 * icon for the current selection, takes the other off the display, then measures both parts before
 * placing them.
 */
#include "platform/controls/Radio.h"

#include <algorithm>

namespace platform {

void Radio::setIcons(DisplayObjectPtr unselected, DisplayObjectPtr selected) {
    for (auto& i : icons_)
        if (i) i->removeFromParent();
    icons_[0] = std::move(unselected);
    icons_[1] = std::move(selected);
    for (auto& i : icons_)
        if (i) i->setTouchable(true);
    invalidate();
}

void Radio::onTriggered() { setSelected(true); }

void Radio::draw() {
    ToggleButton::draw();
    const DisplayObjectPtr& icon = icons_[isSelected() ? 1 : 0];
    const DisplayObjectPtr& other = icons_[isSelected() ? 0 : 1];
    if (other && other->parent()) other->removeFromParent();
    float iw = 0, ih = 0;
    if (icon) {
        if (icon->parent() != content().get()) content()->addChildAt(icon, 0);
        iw = icon->width();
        ih = icon->height();
    }
    float lw = 0, lh = 0;
    if (!label().empty()) {
        TextField& l = *labelRenderer();
        l.clearWidth();
        lw = l.textWidth();
        lh = l.textHeight();
    }
    // The gap counts only when both parts have width: icon 20, label 50 and gap 10 give 80, but
    // the icon alone gives 20.
    const float gap = lw > 0 && iw > 0 ? gap_ : 0;
    const float w = iw + gap + lw, h = std::max(ih, lh);
    setMeasuredSize(w, h);
    if (icon) icon->setPosition(iconRight_ ? w - iw : 0, (h - ih) / 2);
    if (!label().empty()) labelRenderer()->setPosition(iconRight_ ? 0 : iw + gap, (h - lh) / 2);
    const float aw = actualWidth(), ah = actualHeight();
    // Pivot and position move together, so the content stays put but scales about its centre.
    content()->setPivot(aw / 2, ah / 2);
    content()->setPosition(aw / 2, ah / 2);
}

} // namespace platform
