#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "global/SignupErrorCodes.h"
#include "platform/display/Container.h"
#include "platform/display/Image.h"
#include "ui/component/MyLabel.h"
#include "ui/component/MyTextureButton.h"
#include "ui/component/TextInputComponent.h"
#include "ui/signup/SignupLayout.h"

class LoadingIndicator;
class ServerError;

// The account form of the sign-up screen: register (first) or log in with a
// user name and password, or play as a guest. The form checks what it can
// before sending; the password leaves only scrambled, and nothing typed is
// logged. Built when it first reaches the stage.
class SignupComponent : public platform::Container {
public:
    static constexpr float WIDTH = 757;
    static constexpr float REGISTER_HEIGHT = 522;
    static constexpr float LOGIN_HEIGHT = 426;
    static constexpr const char* NAME_CHARS = "A-Za-z0-9";
    enum class Mode { Register, Login };
    // (loading rotation, started by the register button)
    using SuccessCallback = std::function<void(double, bool)>;

    static std::shared_ptr<SignupComponent> create();
    SignupComponent() = default;

    void loginSuceessCallback(SuccessCallback cb) { success_ = std::move(cb); }
    void bgHeightCallback(std::function<void(float)> cb) { heightReport_ = std::move(cb); }

    float width() override { return WIDTH; }
    float height() override { return mode_ == Mode::Register ? REGISTER_HEIGHT : LOGIN_HEIGHT; }
    Mode mode() const { return mode_; }
    bool isBuilt() const { return built_; }
    bool isRequesting() const { return loading_ != nullptr; }

    // What the controls do.
    void switchMode();
    void submit();
    void playAsGuest();

    const std::shared_ptr<TextInputComponent>& usernameField() const { return username_; }
    const std::shared_ptr<TextInputComponent>& passwordField() const { return password_; }
    const std::shared_ptr<TextInputComponent>& confirmField() const { return confirm_; }
    const MyTextureButtonPtr& submitButton() const { return submit_; }
    const MyTextureButtonPtr& guestButton() const { return guest_.button; }
    const MyLabelPtr& title() const { return title_; }
    const MyLabelPtr& modeSwitch() const { return switch_; }

    void layout();
    void dispose() override;

private:
    void build();
    void setMode(Mode mode);
    void clearErrors();
    void doRegister();
    void doLogin();
    void doGuest();
    void startRequest(void (SignupComponent::*step)(), bool byRegister, bool byGuest);
    void onAnswer(const nlohmann::json& data);
    void onFailure(const ServerError& error);
    void showCodes(const std::vector<std::int32_t>& codes);
    void removeLoading();
    SignupErrorCodes::Host host() const;
    // Runs the step on this form if it is still up.
    std::function<void()> guarded(void (SignupComponent::*step)());
    std::function<void(const nlohmann::json&)> guardedAnswer();
    std::function<void(const ServerError&)> guardedFailure();

    SuccessCallback success_;
    std::function<void(float)> heightReport_;
    Mode mode_ = Mode::Register;
    bool built_ = false;
    bool byGuest_ = false, byRegister_ = false;
    void (SignupComponent::*repeat_)() = nullptr;
    std::shared_ptr<LoadingIndicator> loading_;
    MyLabelPtr title_, switch_;
    std::shared_ptr<TextInputComponent> username_, password_, confirm_;
    signup_layout::FramedButton guest_;
    MyTextureButtonPtr submit_;
    platform::ListenerHandle added_ = 0;
};
