#pragma once
#include <memory>
#include <string>
#include "platform/controls/Control.h"
#include "platform/text/TextField.h"

namespace platform {

// A text in a control: format, alignment, word wrap and baseline font size
// go to its text renderer (made by the theme). Measures to its text unless
// given a width (then it wraps at that width when word wrap is on) or a
// maximum width.
class Label : public Control {
public:
    Label();
    static std::shared_ptr<Label> create(const std::string& text = {}) {
        auto l = std::make_shared<Label>();
        l->setText(text);
        return l;
    }
    std::string kind() const override { return "Label"; }

    const std::string& text() const { return text_; }
    // The same text again does nothing.
    void setText(const std::string& text);

    // Settings stored until the renderer exists, then handed to it.
    void setTextFormat(const TextFormat& format);
    const TextFormat& textFormat();
    void setTextAlign(TextAlign align);
    TextAlign textAlign();
    void setWordWrap(bool wrap);
    void setBaselineFontSize(float size);
    void setMaxWidth(float w);

    // The renderer, made on first use.
    const std::shared_ptr<TextField>& textRenderer();

protected:
    void draw() override;

private:
    void settingsChanged();
    std::string text_;
    std::shared_ptr<TextField> renderer_;
    bool hasFormat_ = false, hasAlign_ = false, hasBaseline_ = false;
    TextFormat format_;
    TextAlign align_ = TextAlign::Left;
    float baseline_ = 0;
    bool wordWrap_ = false;
    float maxWidth_ = 0;
};

using LabelPtr = std::shared_ptr<Label>;

} // namespace platform
