#pragma once
#include <cstdint>
#include <memory>

#include "data/model/PublicUserDataModel.h"
#include "platform/display/Image.h"
#include "platform/events/EventDispatcher.h"
#include "ui/component/MyLabel.h"
#include "ui/component/MyTextureButton.h"
#include "ui/popups/BasePopup.h"

class CupsComponent;
class HonorsPanel;
class PrivatePlayerProfileUI;
class ProfileCueComponent;
class ProfileStats;

// One player's profile as the local player sees it: avatar, name and level,
// cups, games won of games played, honors and the current cue; for anyone
// but the local player also the friendship action that fits their relation,
// which the friends service carries out. Given a filled record; fetches
// nothing. Closes by its close button, the back key and any screen change.
//
// Open it with `open(record)`, or build one and give it to
// `PopupController::showPopupInstance`.
class PublicPlayerProfilePopup : public BasePopup {
public:
    static constexpr float WIDTH = 901, HEIGHT = 607;

    // The relation to the shown player, as the friends list tells it.
    enum FriendshipType : int { NONE = 0, FRIEND = 1, REQUEST_SENT = 2, REQUEST_RECEIVED = 3 };

    explicit PublicPlayerProfilePopup(std::shared_ptr<PublicUserDataModel> userData);
    ~PublicPlayerProfilePopup() override;
    static std::shared_ptr<PublicPlayerProfilePopup> create(std::shared_ptr<PublicUserDataModel> userData) {
        return std::make_shared<PublicPlayerProfilePopup>(std::move(userData));
    }
    // Builds the popup for that record and shows it through the popup controller.
    static std::shared_ptr<PublicPlayerProfilePopup> open(std::shared_ptr<PublicUserDataModel> userData);

    float width() override { return WIDTH; }
    float height() override { return HEIGHT; }

    // Shows the record in every part and finds the relation again.
    void updateUserData();
    void updateOrientation() override;
    void finish(Callback finishedCallback) override;
    void dispose() override;

    // The friendship buttons' presses (the leading one, then the other).
    void onLeftFriendBtnTriggered();
    void onRightFriendBtnTriggered();

    // What tests and the test driver look at.
    const std::shared_ptr<PublicUserDataModel>& userData() const { return userData_; }
    bool isOwnProfile() const;
    int friendshipType() const { return friendshipType_; }
    bool disposed() const { return disposed_; }
    const std::shared_ptr<PrivatePlayerProfileUI>& profilePanel() const { return profile_; }
    const MyLabelPtr& friendsTitle() const { return friendsTitle_; }
    const MyTextureButtonPtr& leftFriendButton() const { return leftBtn_; }
    const MyTextureButtonPtr& rightFriendButton() const { return rightBtn_; }
    const std::shared_ptr<ProfileStats>& stats() const { return stats_; }
    const std::shared_ptr<ProfileCueComponent>& cueCard() const { return cue_; }
    const std::shared_ptr<CupsComponent>& cups() const { return cups_; }
    const std::shared_ptr<HonorsPanel>& honors() const { return honors_; }
    const MyTextureButtonPtr& closeButton() const { return close_; }

protected:
    void playEnterAnimation(Callback finishCallback) override;
    void playExitAnimation(Callback callback) override;

private:
    void build();
    void fillFriendship();
    void setFriendButtons(const char* left, const char* right);
    void enableBtns();
    void layout();
    void stopListening();

    std::shared_ptr<PublicUserDataModel> userData_;
    int friendshipType_ = NONE;
    bool disposed_ = false;
    std::shared_ptr<platform::Image> background_;
    std::shared_ptr<PrivatePlayerProfileUI> profile_;
    MyLabelPtr friendsTitle_, cueTitle_;
    MyTextureButtonPtr leftBtn_, rightBtn_, close_;
    std::shared_ptr<ProfileStats> stats_;
    std::shared_ptr<ProfileCueComponent> cue_;
    std::shared_ptr<CupsComponent> cups_;
    std::shared_ptr<HonorsPanel> honors_;
    platform::ListenerHandle screenChanged_ = 0;
    // Alive while the popup is; answers of friendship requests hold it weakly.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
using PublicPlayerProfilePopupPtr = std::shared_ptr<PublicPlayerProfilePopup>;
