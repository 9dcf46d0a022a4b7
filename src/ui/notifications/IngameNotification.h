#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "data/model/PublicUserDataModel.h"
#include "platform/display/Container.h"
#include "platform/display/Image.h"
#include "ui/badges/SmallCupsComponent.h"
#include "ui/component/MyLabel.h"
#include "ui/component/MyTextureButton.h"

// The card of the friendly-challenge handshake, shown at the top of the
// overlay: the friend's avatar, name and cups, a message, OK and (in most
// uses) Cancel. It reports presses to its owner and decides nothing; its
// owner removes it through the overlay's notifications. While it is on the
// stage the back key does what Cancel does.
class IngameNotification : public platform::Container {
public:
    using UserAction = std::function<void(std::int64_t userId)>;

    IngameNotification(std::string message, std::shared_ptr<PublicUserDataModel> user, UserAction onOk,
                       UserAction onCancel, bool hasCancel = true);
    static std::shared_ptr<IngameNotification> create(std::string message, std::shared_ptr<PublicUserDataModel> user,
                                                      UserAction onOk, UserAction onCancel, bool hasCancel = true) {
        return std::make_shared<IngameNotification>(std::move(message), std::move(user), std::move(onOk),
                                                    std::move(onCancel), hasCancel);
    }

    // A disabled OK shows its disabled look and cannot be pressed.
    void okBtnEnabled(bool enabled);
    bool isOkEnabled() const { return okEnabled_; }
    bool hasCancel() const { return hasCancel_; }
    const std::string& message() const { return message_; }
    const std::shared_ptr<PublicUserDataModel>& user() const { return user_; }

    // What the buttons do (also for the test driver): OK runs only while enabled.
    void pressOk();
    void pressCancel();

    void dispose() override;

    // The drawn card (IngameNotificationLayout.cpp).
    float width() override { return cardWidth_; }
    float height() override { return cardHeight_; }
    const MyTextureButtonPtr& okButton() const { return okBtn_; }
    const MyTextureButtonPtr& cancelButton() const { return cancelBtn_; }
    const MyLabelPtr& messageLabel() const { return messageLabel_; }
    const MyLabelPtr& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<platform::Image>& avatar() const { return avatar_; }

protected:
    std::string message_;
    std::shared_ptr<PublicUserDataModel> user_;
    UserAction onOk_;
    UserAction onCancel_;
    bool hasCancel_ = true;
    bool okEnabled_ = true;
    // The back key's step while the card is on the stage (0: none).
    std::uint64_t backHandle_ = 0;

private:
    void takeBackKey();
    void releaseBackKey();
    // The drawing (IngameNotificationLayout.cpp).
    void build();
    void layout();
    std::shared_ptr<platform::Image> bg_, avatar_;
    MyLabelPtr title_, nameLabel_, messageLabel_;
    std::shared_ptr<SmallCupsComponent> cups_;
    MyTextureButtonPtr okBtn_, cancelBtn_;
    float cardWidth_ = 530, cardHeight_ = 254;
};
