#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/display/Container.h"
#include "ui/component/MyLabel.h"
#include "ui/component/TextInputComponent.h"

class ServerError;

// The personal-data form: e-mail, first and last name and an optional phone
// number, sent with "/setUserPersonalInfo". It has no buttons: its host runs
// `submitBtnTriggered` and follows the three reports. Built when it first
// reaches the stage, at the width set before then.
class PersonalDataComponent : public platform::Container {
public:
    static constexpr float DEFAULT_WIDTH = 690;
    static constexpr float HEIGHT = 379;
    static constexpr int ENERGY_AWARD = 5;
    // A hyphen, Latin letters and the Arabic-script letters alef to Farsi yeh.
    static constexpr const char* NAME_CHARS = "\\-A-Za-z\u0627-\u06CC";
    static constexpr const char* PHONE_CHARS = "0-9+ ";

    static std::shared_ptr<PersonalDataComponent> create();
    PersonalDataComponent() = default;

    float width() override { return width_; }
    float height() override { return HEIGHT; }
    // Taken only before the form is built.
    void setWidth(float w) override;

    void bgHeightCallback(std::function<void(float)> cb) { heightReport_ = std::move(cb); }
    void submitBtnEnableCallback(std::function<void(bool)> cb) { submitState_ = std::move(cb); }
    void finishCallback(std::function<void()> cb) { finish_ = std::move(cb); }

    // Checks the fields and sends them.
    void submitBtnTriggered();

    bool isBuilt() const { return built_; }
    bool isRequesting() const { return requesting_; }
    const MyLabelPtr& title() const { return title_; }
    const MyLabelPtr& awardLabel() const { return award_; }
    const std::shared_ptr<TextInputComponent>& emailField() const { return email_; }
    const std::shared_ptr<TextInputComponent>& firstNameField() const { return firstName_; }
    const std::shared_ptr<TextInputComponent>& lastNameField() const { return lastName_; }
    const std::shared_ptr<TextInputComponent>& phoneField() const { return phone_; }

    void layout();
    void dispose() override;

private:
    void build();
    void onAnswer(const nlohmann::json& data);
    void onFailure(const ServerError& error);
    void showCodes(const std::vector<std::int32_t>& codes);
    void report(bool enabled);

    float width_ = DEFAULT_WIDTH;
    bool built_ = false;
    bool requesting_ = false;
    std::function<void(float)> heightReport_;
    std::function<void(bool)> submitState_;
    std::function<void()> finish_;
    MyLabelPtr title_, award_;
    std::shared_ptr<TextInputComponent> email_, firstName_, lastName_, phone_;
    platform::ListenerHandle added_ = 0;
};
