/*
 * Edits a UTF-32 string at a caret index and mirrors it in a text field with a quad as the caret.
 * Changes to text, caret, style or focus end in refresh, which rebuilds the shown string, gives it
 * to the field and places the caret from the resulting layout. The caret stays between 0 and the
 * text length, which the insertions and erasures rely on.
 */
#include "platform/controls/TextEditor.h"

#include <algorithm>

#include "platform/display/Quad.h"

namespace platform {

TextEditor::TextEditor() {
    field_ = TextField::create();
    field_->setTouchable(false);
    caretQuad_ = Quad::create(2, 10, 0xffffff);
    caretQuad_->setTouchable(false);
    caretQuad_->setVisible(false);
    addChild(field_);
    addChild(caretQuad_);
}

void TextEditor::setText(const std::u32string& text) {
    text_ = text;
    caret_ = static_cast<int>(text_.size());
    refresh();
}

void TextEditor::setCaret(int index) {
    caret_ = std::clamp(index, 0, static_cast<int>(text_.size()));
    refresh();
}

bool TextEditor::insert(const std::u32string& s) {
    if (s.empty()) return false;
    text_.insert(static_cast<std::size_t>(caret_), s);
    caret_ += static_cast<int>(s.size());
    refresh();
    return true;
}

bool TextEditor::backspace() {
    if (caret_ <= 0) return false;
    text_.erase(static_cast<std::size_t>(caret_ - 1), 1);
    --caret_;
    refresh();
    return true;
}

bool TextEditor::deleteForward() {
    if (caret_ >= static_cast<int>(text_.size())) return false;
    text_.erase(static_cast<std::size_t>(caret_), 1);
    refresh();
    return true;
}

void TextEditor::setComposition(const std::string& utf8) {
    composition_ = utf8;
    refresh();
}

void TextEditor::setDisplayAsPassword(bool p) {
    password_ = p;
    refresh();
}

void TextEditor::setTextStyle(const TextStyle& style) {
    field_->setStyle(style);
    refresh();
}

void TextEditor::setFocused(bool focused) {
    focused_ = focused;
    // An unfinished composition is dropped with the focus; it was never part of text_.
    if (!focused) composition_.clear();
    refresh();
}

void TextEditor::setFieldWidth(float w) { field_->setWidth(w); }

std::string TextEditor::displayedText() const {
    if (password_) return std::string(text_.size(), '*');
    return TextLayout::encodeUtf8(text_);
}

// An empty string is laid out, so the height depends on the style and not on the current text.
float TextEditor::lineHeight() { return TextLayout::build(U"", field_->style()).height(); }

void TextEditor::refresh() {
    std::string shown = displayedText();
    if (!composition_.empty()) {
        // The composition appears at the caret.
        std::u32string s = password_ ? std::u32string(text_.size(), U'*') : text_;
        // Goes into a copy, leaving text_ and the caret alone. The caret index fits the masked
        // copy too, as it has one star per character.
        s.insert(static_cast<std::size_t>(caret_), TextLayout::decodeUtf8(composition_));
        shown = TextLayout::encodeUtf8(s);
    }
    field_->setText(shown);
    // Caret after the character before it, in the drawn layout.
    const TextLayout& l = field_->layout();
    float cx = l.lines().empty() ? 0 : l.lines()[0].x;
    if (caret_ > 0) {
        for (const PlacedGlyph& g : l.glyphs())
            if (g.cluster == caret_ - 1) cx = std::max(cx, g.x + g.advance);
    }
    caretQuad_->setSize(2, std::max(4.0f, l.height()));
    caretQuad_->setPosition(cx, 0);
    caretQuad_->setColor(field_->format().color);
    caretQuad_->setVisible(focused_);
}

} // namespace platform
