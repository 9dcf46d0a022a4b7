/*
 * Declares a container that stays empty until it first reaches the stage, so the form and both
 * buttons are null before isBuilt() turns true. The owner gives the end callback to create and may
 * add a height callback, then puts the view on the stage.
 */
#pragma once
#include <functional>
#include <memory>

#include "platform/display/Container.h"
#include "platform/display/Image.h"
#include "ui/component/MyTextureButton.h"
#include "ui/signup/PersonalDataComponent.h"
#include "ui/signup/SignupLayout.h"

class LoadingIndicator;

// The sign-up screen's step after a registration: the personal-data form
// with a submit button and a skip button. Its end hands the loading
// rotation (NaN when none) to the callback.
class PersonalInfoForSignUp : public platform::Container {
public:
    static constexpr float WIDTH = 757;
    static constexpr float HEIGHT = 593;
    using Done = std::function<void(double)>;

    // Use this rather than the constructor: it also registers the listener that builds the view.
    static std::shared_ptr<PersonalInfoForSignUp> create(Done done);
    explicit PersonalInfoForSignUp(Done done) : done_(std::move(done)) {}

    // Set it before the view joins the stage, or the report made during the build is lost.
    void bgHeightCallback(std::function<void(float)> cb) { heightReport_ = std::move(cb); }
    float width() override { return WIDTH; }
    float height() override { return HEIGHT; }

    void submit();
    void skip();

    bool isBuilt() const { return built_; }
    const std::shared_ptr<PersonalDataComponent>& form() const { return form_; }
    const MyTextureButtonPtr& submitButton() const { return submit_; }
    const MyTextureButtonPtr& skipButton() const { return skip_.button; }
    // Null except while the form keeps its submit button disabled.
    const std::shared_ptr<LoadingIndicator>& loading() const { return loading_; }

    void layout();
    void dispose() override;

private:
    void build();
    void onSubmitState(bool enabled);
    void onFinished();
    void removeLoading();
    void end(double rotation);

    Done done_;
    std::function<void(float)> heightReport_;
    bool built_ = false;
    std::shared_ptr<PersonalDataComponent> form_;
    signup_layout::FramedButton skip_;
    MyTextureButtonPtr submit_;
    std::shared_ptr<LoadingIndicator> loading_;
    platform::ListenerHandle added_ = 0;
};
