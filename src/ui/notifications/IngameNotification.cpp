#include "ui/notifications/IngameNotification.h"

#include "ui/component/ButtonLook.h"

IngameNotification::IngameNotification(std::string message, std::shared_ptr<PublicUserDataModel> user,
                                       UserAction onOk, UserAction onCancel, bool hasCancel)
    : message_(std::move(message)), user_(std::move(user)), onOk_(std::move(onOk)), onCancel_(std::move(onCancel)),
      hasCancel_(hasCancel) {
    setName("IngameNotification");
    build();
}

void IngameNotification::okBtnEnabled(bool enabled) {
    okEnabled_ = enabled;
    if (okBtn_) setButtonOn(*okBtn_, enabled);
}

void IngameNotification::pressOk() {
    if (!okEnabled_ || !onOk_ || !user_) return;
    auto act = onOk_;
    act(user_->id);
}

void IngameNotification::pressCancel() {
    if (!onCancel_ || !user_) return;
    auto act = onCancel_;
    act(user_->id);
}

void IngameNotification::dispose() {
    onOk_ = nullptr;
    onCancel_ = nullptr;
    onStage(false);
    platform::Container::dispose();
}
