#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include "platform/controls/Control.h"
#include "platform/text/TextField.h"

namespace platform {

class TouchEvent;

enum class ButtonState { Up = 0, Down, Hover, Disabled };

// A skinned button: a skin per state (the up skin stands in for a missing
// one), a label (centred unless aligned otherwise) with a format per state, paddings, and an overlay
// layer above skin and label. A tap that begins on the button and ends on
// it raises "triggered" (never while disabled).
class Button : public Control {
public:
    static constexpr const char* TRIGGERED = "triggered";

    Button();
    static std::shared_ptr<Button> create() { return std::make_shared<Button>(); }
    std::string kind() const override { return "Button"; }

    ButtonState state() const { return state_; }
    void setEnabled(bool enabled) override;

    void setSkin(ButtonState state, DisplayObjectPtr skin);
    DisplayObjectPtr skin(ButtonState state) const { return skins_[static_cast<int>(state)]; }
    // The skin shown now.
    DisplayObjectPtr currentSkin() const;

    const std::string& label() const { return labelText_; }
    void setLabel(const std::string& text);
    void setLabelFormat(ButtonState state, const TextFormat& format);
    void setLabelAlign(TextAlign align);
    const std::shared_ptr<TextField>& labelRenderer();

    void setPaddings(float left, float right, float top = 0, float bottom = 0);
    // Drawn above skin and label; the caller fills it.
    const std::shared_ptr<Container>& overlay() const { return overlay_; }

    // The whole box takes touches (a radio's label too, not only its icon).
    DisplayObject* hitTest(Point local) override;

    // Shrinks the content to this scale while pressed (1: not at all).
    void setScaleWhenDown(float s) { scaleWhenDown_ = s, invalidate(); }

protected:
    void draw() override;
    // Runs on a completed tap before "triggered" is raised.
    virtual void onTriggered() {}
    void setState(ButtonState s);
    const std::shared_ptr<Container>& content() const { return content_; }

private:
    void onTouch(TouchEvent& e);
    std::array<DisplayObjectPtr, 4> skins_{};
    std::array<std::optional<TextFormat>, 4> formats_{};
    std::optional<TextAlign> labelAlign_;
    std::shared_ptr<Container> content_ = Container::create();
    std::shared_ptr<Container> overlay_ = Container::create();
    std::shared_ptr<TextField> label_;
    std::string labelText_;
    float padL_ = 0, padR_ = 0, padT_ = 0, padB_ = 0;
    float scaleWhenDown_ = 1;
    ButtonState state_ = ButtonState::Up;
    bool pressed_ = false;
};

} // namespace platform
