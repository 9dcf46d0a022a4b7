#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/display/Container.h"
#include "platform/display/Quad.h"
#include "platform/text/TextField.h"
#include "ui/component/MyLabel.h"
#include "ui/component/MyTextInput.h"

// The one text field of the game, built from the toolkit's controls. A
// transparent `MyTextInput` takes the touches and keystrokes; `MyLabel`s
// draw the typed text (or a star per character for passwords) and the
// prompt with the game's own text engine. While a field in the lower half of the screen is edited, a
// shared viewer across the top half of the stage repeats the text.
class CustomTextInput : public platform::Container {
public:
    CustomTextInput();
    ~CustomTextInput() override;
    static std::shared_ptr<CustomTextInput> create() { return std::make_shared<CustomTextInput>(); }

    // The larger of the input's and the label's widths.
    float width() override;
    // Sets the width of the input, the prompt and the mask; lays out again.
    void setWidth(float w) override;

    void isKeySensitive(bool sensitive);
    void restrict(const std::optional<std::string>& pattern);
    void maxChars(int n);
    void displayAsPassword(bool password);
    void prompt(const std::string& text);
    void style(const platform::TextFormat& format);
    void promptStyle(const platform::TextFormat& format);
    // "right" lays the typed text out right to left; anything else left to right.
    void textHorizontalAlign(const std::string& align);

    std::string text() const;
    // Null leaves the label as it is (the prompt still shows).
    void text(const std::optional<std::string>& value);

    void validate();
    // The direction test: an empty text keeps the last result.
    void updateTxtAligment(const std::string& text);
    void dispose() override;

    // Read by tests and by the framed field.
    bool isRtl() const { return isRtl_; }
    bool isTxtRtl() const { return isTxtRtl_; }
    const std::shared_ptr<MyTextInput>& input() const { return input_; }
    const std::shared_ptr<MyLabel>& label() const { return label_; }
    const std::shared_ptr<MyLabel>& promptLabel() const { return promptLabel_; }
    const std::shared_ptr<platform::Quad>& labelMask() const { return labelMask_; }

    // The shared viewer (built by the first instance to reach a stage).
    static std::shared_ptr<platform::Container> current_input_viewer;
    static std::shared_ptr<platform::Quad> current_input_viewer_quad;
    static std::shared_ptr<platform::TextField> current_input_viewer_text;
    // Drops the shared viewer so a new stage builds its own (tests).
    static void forgetViewer();

    static bool isRtlCharacter(char32_t c);

private:
    void onAddedToStage();
    void onChange();
    void onFocusIn();
    void onFocusOut();
    void refreshLabel(const std::string& text);
    void layout();

    std::shared_ptr<MyTextInput> input_;
    std::shared_ptr<MyLabel> promptLabel_;
    std::shared_ptr<MyLabel> label_;
    std::shared_ptr<platform::Quad> labelMask_;
    bool _displayAsPassword = false;
    std::string _prompt;
    bool isRtl_ = false;
    bool isTxtRtl_ = false;
    bool _isKeySensitive = false;
    bool listensToViewer_ = false;
    platform::ListenerHandle viewerListener_ = 0;
    std::weak_ptr<platform::Container> viewerListened_;
};
