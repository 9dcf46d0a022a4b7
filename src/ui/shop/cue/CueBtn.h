#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/Container.h"
#include "platform/display/Image.h"
#include "platform/display/Texture.h"
#include "ui/component/MyLabel.h"
#include "ui/component/MyTextureButton.h"

// The standard row's button: an image button whose picture changes with the
// cue's state.
class ChooseCueBtn : public MyTextureButton {
public:
    ChooseCueBtn();
    static std::shared_ptr<ChooseCueBtn> create() { return std::make_shared<ChooseCueBtn>(); }
    // Both the up and the down picture become `texture`.
    void updateData(const platform::TexturePtr& texture);
};
using ChooseCueBtnPtr = std::shared_ptr<ChooseCueBtn>;

// What a standard cue the player lacks asks for: the level and the shards,
// in two centred lines on a small plate.
class RequiredStaffsView : public platform::Container {
public:
    static constexpr float WIDTH = 140, HEIGHT = 49;

    RequiredStaffsView();
    static std::shared_ptr<RequiredStaffsView> create() { return std::make_shared<RequiredStaffsView>(); }
    void updateData(const std::string& lvlString, const std::string& shrdsString);

    float width() override { return WIDTH; }
    float height() override { return HEIGHT; }
    const MyLabelPtr& label() const { return label_; }

private:
    std::shared_ptr<platform::Image> bg_;
    MyLabelPtr label_;
};
using RequiredStaffsViewPtr = std::shared_ptr<RequiredStaffsView>;

// The standard row's choice: either the button, with a picture, or the
// requirement box. It takes touches only while the button shows.
class CueBtn : public platform::Container {
public:
    CueBtn();
    static std::shared_ptr<CueBtn> create() { return std::make_shared<CueBtn>(); }

    // With a picture the button shows it and the box hides; without one the
    // box shows the two lines and the button hides.
    void updateData(const platform::TexturePtr& texture, const std::string& lvlString = {},
                    const std::string& shrdsString = {});

    // At most one action runs on a press of the button (after its click sound).
    void setAction(std::function<void()> action) { action_ = std::move(action); }
    void detachActions() { action_ = nullptr; }
    bool hasAction() const { return static_cast<bool>(action_); }

    bool showsButton() const { return button_->visible(); }
    float width() override;
    float height() override;
    const ChooseCueBtnPtr& button() const { return button_; }
    const RequiredStaffsViewPtr& requirements() const { return required_; }
    void dispose() override;

private:
    ChooseCueBtnPtr button_;
    RequiredStaffsViewPtr required_;
    std::function<void()> action_;
    platform::ListenerHandle pressed_ = 0;
};
using CueBtnPtr = std::shared_ptr<CueBtn>;
