#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Image.h"
#include "platform/text/TextFormat.h"
#include "ui/component/MyLabel.h"
#include "ui/component/MyTextureButton.h"
#include "ui/popups/BasePopup.h"

// What the notification, confirmation and currency popups share: a plate,
// a title, an optional picture, a message and buttons, each 20 apart, the
// texts wrapped at the width limit, dropped in from above.
class MessagePopup : public BasePopup {
public:
    using Callback = std::function<void()>;
    float width() override { return w_; }
    float height() override { return h_; }
    void finish(Callback finishedCallback) override;
    void dispose() override;

    // The caller's maximum width less 40, or three quarters of the design width less 40.
    static float widthLimit(float maxWidth);
    const MyLabelPtr& titleLabel() const { return title_; }
    const MyLabelPtr& messageLabel() const { return message_; }
    const std::shared_ptr<platform::Image>& plate() const { return plate_; }
    const std::vector<MyTextureButtonPtr>& buttons() const { return buttons_; }

protected:
    MessagePopup(const std::string& msg, const std::string& title, float maxWidth,
                 const platform::TextFormat& messageFormat, const std::string& iconName);
    MyTextureButtonPtr addButton(const std::string& texture, Callback callback);
    void playEnterAnimation(Callback finishCallback) override { dropIn(std::move(finishCallback)); }
    void playExitAnimation(Callback callback) override { liftOut(std::move(callback)); }
    // Places the parts once the size is known; the buttons' top is given.
    void placeTexts(float w);
    float buttonsTop() const;
    float textsWidth();
    void setSize(float w, float h);

    std::shared_ptr<platform::Image> plate_;
    MyLabelPtr title_;
    std::shared_ptr<platform::Image> picture_;
    MyLabelPtr message_;
    std::vector<MyTextureButtonPtr> buttons_;
    std::vector<platform::ListenerHandle> buttonListeners_;
    float w_ = 0, h_ = 0;
};
