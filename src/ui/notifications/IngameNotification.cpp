/*
 * Turns button presses and the back key into calls of the owner's two callbacks with the user's
 * id. The back key is taken when the card enters the stage and given back when it leaves, with
 * backHandle_ as the record of it. After dispose both callbacks are empty, so a late press does
 * nothing.
 */
#include "ui/notifications/IngameNotification.h"

#include "App.h"
#include "platform/display/DisplayEvents.h"
#include "ui/component/ButtonLook.h"

IngameNotification::IngameNotification(std::string message, std::shared_ptr<PublicUserDataModel> user,
                                       UserAction onOk, UserAction onCancel, bool hasCancel)
    : message_(std::move(message)), user_(std::move(user)), onOk_(std::move(onOk)), onCancel_(std::move(onCancel)),
      hasCancel_(hasCancel) {
    setName("IngameNotification");
    build();
    // While the card is up the back key does what Cancel does; a card without
    // a cancel action swallows it.
    addEventListener(platform::DisplayEvents::ADDED_TO_STAGE, [this](platform::Event&) { takeBackKey(); });
    addEventListener(platform::DisplayEvents::REMOVED_FROM_STAGE, [this](platform::Event&) { releaseBackKey(); });
}

void IngameNotification::takeBackKey() {
    auto& screens = App::_I_().screens;
    // A handle other than 0 means the key is already taken, so a repeated event adds no second
    // callback.
    if (backHandle_ || !screens) return;
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    backHandle_ = screens->addOnBackPressCallback([weak] {
        if (auto self = std::static_pointer_cast<IngameNotification>(weak.lock())) self->pressCancel();
    });
}

void IngameNotification::releaseBackKey() {
    if (!backHandle_) return;
    const auto handle = backHandle_;
    // Cleared before the call to screens, so a nested release finds 0 and returns.
    backHandle_ = 0;
    if (App::hasInstance() && App::_I_().screens) App::_I_().screens->removeOnBackPressCallback(handle);
}

void IngameNotification::okBtnEnabled(bool enabled) {
    okEnabled_ = enabled;
    if (okBtn_) setButtonOn(*okBtn_, enabled);
}

void IngameNotification::pressOk() {
    if (!okEnabled_ || !onOk_ || !user_) return;
    // Run from a copy, because the owner may dispose the card inside the callback, which empties
    // onOk_ while it is running.
    auto act = onOk_;
    act(user_->id);
}

void IngameNotification::pressCancel() {
    if (!onCancel_ || !user_) return;
    auto act = onCancel_;
    act(user_->id);
}

void IngameNotification::dispose() {
    releaseBackKey();
    onOk_ = nullptr;
    onCancel_ = nullptr;
    platform::Container::dispose();
}
