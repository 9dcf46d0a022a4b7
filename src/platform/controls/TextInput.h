#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include "platform/controls/Control.h"
#include "platform/controls/Label.h"
#include "platform/controls/TextEditor.h"
#include "platform/controls/TextRestrict.h"

union SDL_Event;

namespace platform {

class TouchEvent;

// A one-line text input. A tap focuses it: keyboard focus moves here, the
// system's text input (with input methods) starts and typed text reaches
// the editor; a tap elsewhere on the stage, Return, leaving the stage, or
// `clearFocus` ends it.
// What may be typed is limited by `restrict` and `maxChars` (in UTF-16
// units, 0 for no limit); line breaks are never taken. The prompt shows
// while the input is empty and unfocused. Events: "change" after each edit,
// "focusIn", "focusOut", "enter".
class TextInput : public Control {
public:
    TextInput();
    ~TextInput() override;
    static std::shared_ptr<TextInput> create() { return std::make_shared<TextInput>(); }
    std::string kind() const override { return "TextInput"; }

    std::string text() const;
    // Replaces the text as given (no restriction applies); no "change".
    void setText(const std::string& text);
    const std::string& prompt() const { return prompt_; }
    void setPrompt(const std::string& prompt);
    const std::optional<std::string>& restrict() const { return restrictPattern_; }
    void setRestrict(const std::optional<std::string>& pattern);
    int maxChars() const { return maxChars_; }
    void setMaxChars(int n);
    bool displayAsPassword() const { return editor_->displayAsPassword(); }
    void setDisplayAsPassword(bool p);
    bool isEditable() const { return editable_; }
    void setEditable(bool e) { editable_ = e; }
    void setTextStyle(const TextStyle& style);
    void setPromptFormat(const TextFormat& f);

    const std::shared_ptr<TextEditor>& editor() const { return editor_; }
    const std::shared_ptr<Label>& promptLabel() const { return promptLabel_; }

    bool hasFocus() const;
    void setFocus();
    // Hides the focus: editing ends and the system's text input stops.
    void clearFocus();
    // The focused input, if any.
    static TextInput* focused();

    // Typing as the system delivers it (the runtime's input handler calls
    // this while focused; tests call it directly).
    void handleSdlEvent(const SDL_Event& e);
    // Types text as if from the keyboard: restriction and limit apply.
    void typeText(const std::string& utf8);
    void pressBackspace();

    static std::size_t utf16Length(const std::u32string& s);

    // The whole box takes touches, also where no text is drawn.
    DisplayObject* hitTest(Point local) override;

protected:
    void initialize() override;
    void draw() override;

private:
    void onTouch(TouchEvent& e);
    void edited();
    void startSystemInput();
    void stopSystemInput();
    std::shared_ptr<TextEditor> editor_;
    std::shared_ptr<Label> promptLabel_;
    std::string prompt_;
    std::optional<std::string> restrictPattern_;
    TextRestrict restrict_;
    int maxChars_ = 0;
    bool editable_ = true;
    std::uint64_t inputHandler_ = 0;
    std::weak_ptr<DisplayObject> stageWatched_;
    std::uint64_t stageListener_ = 0;
};

} // namespace platform
