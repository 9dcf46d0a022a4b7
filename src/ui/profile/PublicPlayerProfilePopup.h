#pragma once
#include <cstdint>
#include <memory>

#include "data/model/PublicUserDataModel.h"
#include "platform/events/EventDispatcher.h"
#include "ui/component/MyLabel.h"
#include "ui/component/MyTextureButton.h"
#include "ui/profile/ProfilePopupBase.h"

// One player's profile as the local player sees it: avatar, name and level,
// cups, games won of games played, honors and the current cue; for anyone
// but the local player also the friendship action that fits their relation,
// which the friends service carries out. Given a filled record; fetches
// nothing. Closes by its close button, the back key and any screen change.
//
// Open it with `open(record)`, or build one and give it to
// `PopupController::showPopupInstance`.
class PublicPlayerProfilePopup : public ProfilePopupBase {
public:
    // The relation to the shown player, as the friends list tells it.
    enum FriendshipType : int { NONE = 0, FRIEND = 1, REQUEST_SENT = 2, REQUEST_RECEIVED = 3 };
    static constexpr float BUTTON_GAP = 15;

    explicit PublicPlayerProfilePopup(std::shared_ptr<PublicUserDataModel> userData);
    ~PublicPlayerProfilePopup() override;
    static std::shared_ptr<PublicPlayerProfilePopup> create(std::shared_ptr<PublicUserDataModel> userData) {
        return std::make_shared<PublicPlayerProfilePopup>(std::move(userData));
    }
    // Builds the popup for that record and shows it through the popup controller.
    static std::shared_ptr<PublicPlayerProfilePopup> open(std::shared_ptr<PublicUserDataModel> userData);

    // Shows the record in every part and finds the relation again.
    void updateUserData();
    void finish(Callback finishedCallback) override;
    void dispose() override;

    // The friendship buttons' presses (the leading one, then the other).
    void onLeftFriendBtnTriggered();
    void onRightFriendBtnTriggered();

    // What tests and the test driver look at.
    const std::shared_ptr<PublicUserDataModel>& userData() const { return userData_; }
    bool isOwnProfile() const;
    int friendshipType() const { return friendshipType_; }
    const MyLabelPtr& friendsTitle() const { return friendsTitle_; }
    const MyTextureButtonPtr& leftFriendButton() const { return leftBtn_; }
    const MyTextureButtonPtr& rightFriendButton() const { return rightBtn_; }

protected:
    void layout() override;

private:
    void fillFriendship();
    void setFriendButtons(const char* left, const char* right);
    void disableBtns();
    void enableBtns();
    void stopListening();

    std::shared_ptr<PublicUserDataModel> userData_;
    int friendshipType_ = NONE;
    MyLabelPtr friendsTitle_;
    MyTextureButtonPtr leftBtn_, rightBtn_;
    platform::ListenerHandle screenChanged_ = 0;
};
using PublicPlayerProfilePopupPtr = std::shared_ptr<PublicPlayerProfilePopup>;
