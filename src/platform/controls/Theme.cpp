/*
 * Keeps one shared theme, made on first use, and answers controls that ask it for text parts or
 * styling. Game factories are tried first, with plain objects in the default style as the
 * fallback.
 */
#include "platform/controls/Theme.h"

#include "platform/controls/Control.h"
#include "platform/controls/TextEditor.h"
#include "platform/text/TextField.h"

namespace platform {

namespace {
std::shared_ptr<Theme>& slot() {
    static std::shared_ptr<Theme> theme;
    return theme;
}
} // namespace

// The reference is good only while that theme lives: install() and reset() drop the slot's hold on
// it. After a reset or a null install, the next call makes a plain theme.
Theme& Theme::current() {
    auto& t = slot();
    if (!t) t = std::make_shared<Theme>();
    return *t;
}

void Theme::install(std::shared_ptr<Theme> theme) { slot() = std::move(theme); }
void Theme::reset() { slot().reset(); }

Theme::Theme() { defaultStyle_.format = TextFormat(30, 0xffffff); }

std::shared_ptr<TextField> Theme::createTextRenderer() const {
    if (textRenderer_)
        if (auto t = textRenderer_()) return t;
    return TextField::create({}, defaultStyle_);
}

std::shared_ptr<TextEditor> Theme::createTextEditor() const {
    if (textEditor_)
        if (auto e = textEditor_()) return e;
    auto e = std::make_shared<TextEditor>();
    e->setTextStyle(defaultStyle_);
    return e;
}

// The general styler runs first, so one stored under a key such as "Button:small" can override
// what it set.
void Theme::apply(Control& control) const {
    if (auto it = stylers_.find(control.kind()); it != stylers_.end() && it->second) it->second(control);
    if (!control.styleName().empty())
        if (auto it = stylers_.find(control.kind() + ":" + control.styleName()); it != stylers_.end() && it->second)
            it->second(control);
}

} // namespace platform
