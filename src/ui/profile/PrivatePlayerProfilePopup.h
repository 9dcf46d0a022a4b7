#pragma once
#include <memory>

#include "platform/display/Image.h"
#include "platform/events/EventDispatcher.h"
#include "ui/component/MyLabel.h"
#include "ui/component/MyTextureButton.h"
#include "ui/popups/BasePopup.h"

class CupsComponent;
class HonorsPanel;
class LoadingIndicator;
class PrivatePlayerProfileUI;
class ProfileCueComponent;
class ProfileStats;

// The player's own profile, opened from the main menu's profile panel: the
// editable profile panel, the link to the account popup, the statistics,
// the cups, the honors earned and the current cue with a way to the cue
// shop. It loads the private profile when it first reaches the stage and
// shows the own record in every part on `updateUserData`.
class PrivatePlayerProfilePopup : public BasePopup {
public:
    static constexpr float WIDTH = 901, HEIGHT = 607;
    static constexpr float MARGIN = 30;
    static constexpr float LINK_INDENT = 48;

    PrivatePlayerProfilePopup();
    ~PrivatePlayerProfilePopup() override;

    float width() override { return WIDTH; }
    float height() override { return HEIGHT; }

    void updateUserData();
    void updateOrientation() override;
    void addedToStage() override;
    void finish(Callback finishedCallback) override;
    void dispose() override;
    // The next exit takes no time (the main menu leaving closes it so).
    void skipExitAnimation() { skipExit_ = true; }

    // The account link's and the edit button's press: the account popup,
    // on its personal tab for a registered player, on security for a guest.
    void openAccount();
    // The cue-shop button's press.
    void openCueShop();

    bool disposed() const { return disposed_; }
    bool guestLink() const { return guestLink_; }
    const std::shared_ptr<PrivatePlayerProfileUI>& profilePanel() const { return profile_; }
    const MyLabelPtr& accountLink() const { return link_; }
    const MyTextureButtonPtr& accountButton() const { return linkEdit_; }
    const std::shared_ptr<platform::Image>& guestMark() const { return guestMark_; }
    const std::shared_ptr<ProfileStats>& stats() const { return stats_; }
    const std::shared_ptr<ProfileCueComponent>& cueCard() const { return cue_; }
    const MyTextureButtonPtr& cueShopButton() const { return cueShop_; }
    const std::shared_ptr<CupsComponent>& cups() const { return cups_; }
    const std::shared_ptr<HonorsPanel>& honors() const { return honors_; }
    const MyTextureButtonPtr& closeButton() const { return close_; }

protected:
    void playEnterAnimation(Callback finishCallback) override;
    void playExitAnimation(Callback callback) override;

private:
    void build();
    void load();
    void onPasswordSet();
    void styleLink(bool guest, bool afterPasswordSet);
    void layout();
    void removeLoading();
    void stopListening();

    bool disposed_ = false;
    bool requested_ = false;
    bool guestLink_ = false;
    bool skipExit_ = false;
    std::shared_ptr<platform::Image> background_, guestMark_;
    std::shared_ptr<PrivatePlayerProfileUI> profile_;
    MyLabelPtr link_, cueTitle_;
    MyTextureButtonPtr linkEdit_, cueShop_, close_;
    std::shared_ptr<ProfileStats> stats_;
    std::shared_ptr<ProfileCueComponent> cue_;
    std::shared_ptr<CupsComponent> cups_;
    std::shared_ptr<HonorsPanel> honors_;
    std::shared_ptr<LoadingIndicator> loading_;
    platform::ListenerHandle passwordSet_ = 0, linkTouch_ = 0;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
using PrivatePlayerProfilePopupPtr = std::shared_ptr<PrivatePlayerProfilePopup>;
