#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/Container.h"
#include "ui/component/MyLabel.h"
#include "ui/component/TextInputComponent.h"

class ServerError;

// The password form of the account popup: a guest chooses a password, a
// registered player changes it (with the old one). Built the first time it
// reaches the stage, so what was typed survives tab switches.
class PasswordComponent : public platform::Container {
public:
    static constexpr float WIDTH = 600;
    static constexpr float GUEST_HEIGHT = 238;
    static constexpr float FIELD_GAP = 85;
    static constexpr float FIRST_FIELD_CENTRE = 106;
    static constexpr int MAX_CHARS = 20;
    static constexpr const char* CHARS = "A-Za-z0-9";

    static std::shared_ptr<PasswordComponent> create();
    PasswordComponent();

    float width() override { return WIDTH; }
    // 238 for a guest, one field more for a registered player.
    float height() override;

    void finishCallback(std::function<void()> cb) { finish_ = std::move(cb); }
    void submitBtnEnableCallback(std::function<void(bool)> cb) { submitState_ = std::move(cb); }

    // Checks the fields and sends the new password.
    void confirmTriggered();
    // Shows the codes of a check or an answer on their fields, in order.
    void showCodes(const std::vector<std::int32_t>& codes);

    bool isBuilt() const { return built_; }
    bool isRequesting() const { return requesting_; }
    // Whether the form has the old-password field (a registered player).
    bool hasOldField() const { return hasOld_; }
    const MyLabelPtr& title() const { return title_; }
    const std::shared_ptr<TextInputComponent>& oldPasswordField() const { return old_; }
    const std::shared_ptr<TextInputComponent>& passwordField() const { return password_; }
    const std::shared_ptr<TextInputComponent>& confirmField() const { return confirm_; }

    void layout();
    void dispose() override;

private:
    void build();
    void onFailure(const ServerError& error);
    void report(bool enabled);

    bool hasOld_ = false;
    bool built_ = false;
    bool requesting_ = false;
    std::function<void()> finish_;
    std::function<void(bool)> submitState_;
    MyLabelPtr title_;
    std::shared_ptr<TextInputComponent> old_, password_, confirm_;
    platform::ListenerHandle added_ = 0;
};
