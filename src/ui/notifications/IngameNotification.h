#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "data/model/PublicUserDataModel.h"
#include "platform/display/Container.h"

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

protected:
    std::string message_;
    std::shared_ptr<PublicUserDataModel> user_;
    UserAction onOk_;
    UserAction onCancel_;
    bool hasCancel_ = true;
    bool okEnabled_ = true;
};
