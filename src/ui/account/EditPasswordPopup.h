#pragma once
#include <memory>

#include "platform/display/Image.h"
#include "ui/account/PasswordComponent.h"
#include "ui/component/MySkinnedButton.h"
#include "ui/component/MyTextureButton.h"
#include "ui/popups/BasePopup.h"
#include "ui/signup/PersonalDataComponent.h"

// The account dialog: the personal-data form and the password form on two
// tabs that share one save button. Shown with
// `App.popups.showPopupInstance(std::make_shared<EditPasswordPopup>(personalInfoFirst))`.
class EditPasswordPopup : public BasePopup {
public:
    static constexpr float FORM_TOP = 100;
    static constexpr float SECURITY_TAB_X = 20;
    static constexpr float PERSONAL_TAB_X = 230;
    static constexpr float TAB_TOP = 10;
    static constexpr float TAB_HEIGHT = 50;
    static constexpr float TAB_MARGIN = 25;
    static constexpr std::uint32_t ACTIVE_TAB_TINT = 0xF8CC00;
    // How far above the centre the popup rests when it opens on the security tab.
    static constexpr float SECURITY_FIRST_LIFT = 40;

    explicit EditPasswordPopup(bool personalInfoFirst = true);
    float width() override { return width_; }
    float height() override { return height_; }
    void updateOrientation() override;
    void finish(Callback finishedCallback) override;
    void dispose() override;

    // Shows one form (true: personal, false: security).
    void showTab(bool personal);
    bool personalShown() const { return personalShown_; }
    // Presses the save button as a touch would (tests, the test driver).
    void pressSave();

    const std::shared_ptr<PersonalDataComponent>& personalForm() const { return personal_; }
    const std::shared_ptr<PasswordComponent>& passwordForm() const { return password_; }
    const std::shared_ptr<MySkinnedButton>& securityTab() const { return securityTab_; }
    const std::shared_ptr<MySkinnedButton>& personalTab() const { return personalTab_; }
    const MyTextureButtonPtr& saveButton() const { return save_; }
    const MyTextureButtonPtr& closeButton() const { return close_; }

protected:
    void playEnterAnimation(Callback finishCallback) override;
    void playExitAnimation(Callback callback) override;

private:
    void styleTab(const std::shared_ptr<MySkinnedButton>& tab, bool shown);
    void setSaveEnabled(bool enabled);

    const bool securityFirst_;
    bool personalShown_ = true;
    float width_ = 640, height_ = 569;
    std::shared_ptr<platform::Image> bg_;
    std::shared_ptr<PersonalDataComponent> personal_;
    std::shared_ptr<PasswordComponent> password_;
    std::shared_ptr<MySkinnedButton> securityTab_, personalTab_;
    MyTextureButtonPtr save_, close_;
    platform::ListenerHandle saveHandle_ = 0;
};
