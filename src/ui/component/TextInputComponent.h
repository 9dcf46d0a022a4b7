/*
 * Wraps a text input in a row of fixed height with a frame, an icon and a hint line. Text and the
 * character limit go straight to the inner input, while width, hint and error state are kept here.
 * The accessors hand out the parts as const references to shared pointers, so a caller can change
 * a part but not replace it.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/display/CustomTextInput.h"
#include "platform/display/Container.h"
#include "platform/display/Image.h"
#include "ui/component/MyLabel.h"

// The framed input field of the forms: an icon on the leading side, the
// field, and a hint line under the frame that an error replaces (in red,
// on the leading side, with the frame and icon tinted).
class TextInputComponent : public platform::Container {
public:
    // The frame takes 51 and the hint line starts at 53, which leaves 22 for the hint.
    static constexpr float HEIGHT = 75;
    static constexpr std::uint32_t ERROR_TINT = 0xFF0018;
    TextInputComponent(const std::string& prompt, const std::string& iconTextureName, const std::string& hint = {},
                       bool displayAsPassword = false, std::optional<std::string> restrict = std::nullopt,
                       int maxChars = 0, bool isKeySensitive = false);
    static std::shared_ptr<TextInputComponent> create(const std::string& prompt, const std::string& icon,
                                                      const std::string& hint = {}, bool password = false,
                                                      std::optional<std::string> restrict = std::nullopt,
                                                      int maxChars = 0, bool keySensitive = false) {
        return std::make_shared<TextInputComponent>(prompt, icon, hint, password, std::move(restrict), maxChars,
                                                    keySensitive);
    }
    // This is the width that was set, not the bounds of the children, so a long hint or error does
    // not change it.
    float width() override { return width_; }
    float height() override { return HEIGHT; }
    void setWidth(float w) override;
    std::string getText() const { return input_->text(); }
    void setText(const std::string& text) { input_->text(text); }
    void updateHint(const std::string& hint);
    void updateMaxChars(int maxChars) { input_->maxChars(maxChars); }
    void setError(const std::string& message);
    void removeError();
    // Changes only through setError and removeError; setText leaves an error standing.
    bool hasError() const { return error_; }

    const std::shared_ptr<CustomTextInput>& input() const { return input_; }
    const std::shared_ptr<platform::Image>& frame() const { return frame_; }
    const std::shared_ptr<platform::Image>& icon() const { return icon_; }
    const MyLabelPtr& hintLine() const { return hintLine_; }
    // How often the parts were laid out (tests).
    int layoutCount() const { return layouts_; }

private:
    void layout();
    // The constructor already sizes the parts with this value, so setWidth(690) on a new component
    // does nothing.
    float width_ = 690;
    // The normal hint, kept here while an error text occupies the line.
    std::string hint_;
    bool error_ = false;
    int layouts_ = 0;
    std::shared_ptr<platform::Image> frame_;
    std::shared_ptr<CustomTextInput> input_;
    std::shared_ptr<platform::Image> icon_;
    MyLabelPtr hintLine_;
};
