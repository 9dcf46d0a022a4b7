#pragma once
#include <memory>
#include <string>
#include "platform/display/Container.h"
#include "platform/text/TextField.h"

namespace platform {

class Quad;

// The editing field of a text input: the text with a caret, the text being
// composed by an input method after the caret, and password masking. It
// only edits; the text input decides what may be typed.
class TextEditor : public Container {
public:
    TextEditor();
    // Runs once when a text input takes the editor; themes hook it.
    virtual void initialize() {}

    const std::u32string& text() const { return text_; }
    void setText(const std::u32string& text);
    int caret() const { return caret_; }
    void setCaret(int index);

    // Edits at the caret; each returns whether the text changed.
    bool insert(const std::u32string& s);
    bool backspace();
    bool deleteForward();

    // Text an input method is composing (shown, not yet part of the text).
    const std::string& composition() const { return composition_; }
    void setComposition(const std::string& utf8);

    bool displayAsPassword() const { return password_; }
    void setDisplayAsPassword(bool p);
    void setTextStyle(const TextStyle& style);
    const TextStyle& textStyle() const { return field_->style(); }

    void setFocused(bool focused);
    bool focused() const { return focused_; }
    void setFieldWidth(float w);

    // What is drawn: the text, or one "*" per character while masked.
    std::string displayedText() const;
    const std::shared_ptr<TextField>& textField() const { return field_; }
    // Height of one line in the current style.
    float lineHeight();

private:
    void refresh();
    std::u32string text_;
    int caret_ = 0;
    std::string composition_;
    bool password_ = false;
    bool focused_ = false;
    std::shared_ptr<TextField> field_;
    std::shared_ptr<Quad> caretQuad_;
};

} // namespace platform
