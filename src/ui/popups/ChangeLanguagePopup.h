#pragma once
#include <memory>

#include "platform/display/Image.h"
#include "ui/component/MyLabel.h"
#include "ui/component/MyTextureButton.h"
#include "ui/popups/BasePopup.h"

class ConfirmationPopup;

// Switches between English and Farsi. Only the button of the language not
// in use reacts; after a confirmation the new language is stored and the
// application restarts in it once the confirmation has left.
class ChangeLanguagePopup : public BasePopup {
public:
    static constexpr float WIDTH = 700;
    static constexpr float HEIGHT = 260;
    static constexpr std::uint32_t INACTIVE_TINT = 0xC0C0C0;
    static constexpr float INACTIVE_ALPHA = 0.8f;

    ChangeLanguagePopup();
    float width() override { return WIDTH; }
    float height() override { return HEIGHT; }
    void updateOrientation() override;
    void finish(Callback finishedCallback) override;
    void dispose() override;

    // The language the active button switches to (1 English, 2 Farsi; -1 none).
    int targetLanguage() const { return target_; }
    const MyTextureButtonPtr& englishButton() const { return english_; }
    const MyTextureButtonPtr& farsiButton() const { return farsi_; }
    const MyTextureButtonPtr& closeButton() const { return close_; }
    const MyLabelPtr& title() const { return title_; }
    // The restart question while it is up.
    std::shared_ptr<ConfirmationPopup> confirmation() const { return confirm_.lock(); }

protected:
    void playEnterAnimation(Callback finishCallback) override { dropIn(std::move(finishCallback)); }
    void playExitAnimation(Callback callback) override { liftOut(std::move(callback)); }

private:
    void choose();
    static void setActive(const MyTextureButtonPtr& button, bool active);

    int target_ = -1;
    std::shared_ptr<platform::Image> bg_;
    MyLabelPtr title_;
    MyTextureButtonPtr english_, farsi_, close_;
    std::weak_ptr<ConfirmationPopup> confirm_;
};
