/*
 * Keeps text and settings in the label and hands them to a text renderer that the current theme
 * makes on first need. Setters store the value and push it on if the renderer exists; draw()
 * passes the text, settles the width and reports the measured size.
 */
#include "platform/controls/Label.h"

#include <algorithm>

#include "platform/controls/Theme.h"

namespace platform {

Label::Label() = default;

const std::shared_ptr<TextField>& Label::textRenderer() {
    if (!renderer_) {
        renderer_ = Theme::current().createTextRenderer();
        renderer_->setTouchable(false);
        addChild(renderer_);
        // Replays what was set before the renderer existed; renderer_ must be assigned by now or
        // the call returns at once.
        settingsChanged();
    }
    return renderer_;
}

void Label::settingsChanged() {
    if (!renderer_) return;
    // Format, alignment and baseline go over only once set, so until then the renderer keeps what
    // the theme gave it.
    if (hasFormat_) renderer_->setFormat(format_);
    if (hasAlign_) renderer_->setAlign(align_);
    if (hasBaseline_) renderer_->setBaselineFontSize(baseline_);
    renderer_->setWordWrap(wordWrap_);
    invalidate();
}

void Label::setText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    invalidate();
}

void Label::setTextFormat(const TextFormat& format) {
    hasFormat_ = true;
    format_ = format;
    settingsChanged();
}

// Makes the renderer if needed, since an unset format is known only to it.
const TextFormat& Label::textFormat() { return textRenderer()->format(); }

void Label::setTextAlign(TextAlign align) {
    hasAlign_ = true;
    align_ = align;
    settingsChanged();
}

TextAlign Label::textAlign() { return textRenderer()->align(); }

void Label::setWordWrap(bool wrap) {
    wordWrap_ = wrap;
    settingsChanged();
}

void Label::setBaselineFontSize(float size) {
    hasBaseline_ = true;
    baseline_ = size;
    settingsChanged();
}

void Label::setMaxWidth(float w) {
    if (w == maxWidth_) return;
    maxWidth_ = w;
    invalidate();
}

void Label::draw() {
    TextField& r = *textRenderer();
    r.setText(text_);
    if (hasExplicitWidth()) {
        r.setWidth(explicitWidth());
    } else {
        // Drops the width of an earlier layout before the text is measured. With a maximum of 200,
        // a text 300 wide is then held to 200 and one 120 wide keeps its own width; a maximum of 0
        // sets no limit.
        r.clearWidth();
        if (maxWidth_ > 0 && r.textWidth() > maxWidth_) r.setWidth(maxWidth_);
    }
    const float w = hasExplicitWidth() ? explicitWidth() : r.width();
    setMeasuredSize(w, r.textHeight());
}

} // namespace platform
