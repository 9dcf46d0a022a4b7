#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/display/Image.h"
#include "ui/component/GoldComponent.h"
#include "ui/component/MyLabel.h"
#include "ui/component/MyTextureButton.h"
#include "ui/component/TextInputComponent.h"
#include "ui/popups/BasePopup.h"

// The username dialog: one field prefilled with the current name, the gold
// price of the change or the free-change note, and a save button that hands
// a name of a valid length to its caller. The caller sends the request,
// marks the popup busy and feeds error codes back through setError.
class EditTextPopup : public BasePopup {
public:
    static constexpr float WIDTH = 485;
    static constexpr float HEIGHT = 279;
    static constexpr float FIELD_WIDTH = 445;
    static constexpr int MIN_CHARS = 4;
    static constexpr int MAX_CHARS = 12;
    static constexpr const char* CHARS = "A-Za-z0-9";

    EditTextPopup(std::function<void(const std::string&)> doneCallback, const std::string& hint,
                  const std::string& title, int price, const std::string& msg = {});
    float width() override { return WIDTH; }
    float height() override { return HEIGHT; }
    void updateOrientation() override;
    void finish(Callback finishedCallback) override;
    void dispose() override;

    // While set, the back key does nothing.
    void isInRequestNow(bool flag) { isInRequest = flag; }
    bool inRequest() const { return isInRequest; }
    // Shows a back-end or local error code: on the field, or as a warning.
    void setError(std::int32_t eID);
    // Presses the save button as a touch would (tests, the test driver).
    void pressSave();

    const std::shared_ptr<TextInputComponent>& field() const { return field_; }
    const MyLabelPtr& title() const { return title_; }
    const MyLabelPtr& message() const { return msg_; }
    const std::shared_ptr<GoldComponent>& price() const { return price_; }
    const MyLabelPtr& freeNote() const { return free_; }
    const MyTextureButtonPtr& saveButton() const { return save_; }
    const MyTextureButtonPtr& closeButton() const { return close_; }

protected:
    void playEnterAnimation(Callback finishCallback) override { dropIn(std::move(finishCallback)); }
    void playExitAnimation(Callback callback) override { liftOut(std::move(callback)); }

private:
    void save();
    std::function<void(const std::string&)> done_;
    std::shared_ptr<platform::Image> bg_;
    MyLabelPtr title_, msg_, free_;
    std::shared_ptr<TextInputComponent> field_;
    std::shared_ptr<GoldComponent> price_;
    MyTextureButtonPtr save_, close_;
};
