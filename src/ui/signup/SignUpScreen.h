#pragma once
#include <functional>
#include <memory>

#include "platform/display/Image.h"
#include "ui/screen/BaseScr.h"
#include "ui/signup/PersonalInfoForSignUp.h"
#include "ui/signup/SignupComponent.h"

// Where a player without a login token gets one: the account form, and
// after a registration the personal-data step. Opened with one extra
// argument, the callback (taking the loading rotation, NaN when none) that
// hands control back to start-up. Not kept in history; the back key is the
// stack's (with nothing below, the quit question).
class SignUpScreen : public BaseScr {
public:
    static constexpr float PANEL_WIDTH = 757;
    static constexpr float TOP = 80;
    using Continuation = std::function<void(double)>;

    SignUpScreen();
    void setExtraData(const ExtraData& extra) override;
    void initialize() override;
    void onStageResize(const platform::Event* resize) override;
    void dispose() override;

    const std::shared_ptr<platform::Image>& background() const { return bg_; }
    const std::shared_ptr<SignupComponent>& form() const { return form_; }
    const std::shared_ptr<PersonalInfoForSignUp>& personalStep() const { return step_; }
    // The panel shown: the form, then the personal-data step.
    std::shared_ptr<platform::Container> panel() const;

private:
    void onSignedIn(double rotation, bool registered);
    void setBackgroundHeight(float h);

    Continuation continuation_;
    std::shared_ptr<platform::Image> bg_;
    std::shared_ptr<SignupComponent> form_;
    std::shared_ptr<PersonalInfoForSignUp> step_;
};
