#pragma once
#include <memory>

#include "platform/display/Image.h"
#include "platform/events/EventDispatcher.h"
#include "ui/component/MyLabel.h"
#include "ui/component/MyTextureButton.h"
#include "ui/profile/ProfilePopupBase.h"

class LoadingIndicator;

// The player's own profile, opened from the main menu's profile panel: the
// editable profile panel, the link to the account popup, the statistics,
// the cups, the honors earned and the current cue with a way to the cue
// shop. It loads the private profile when it first reaches the stage and
// shows the own record in every part on `updateUserData`.
class PrivatePlayerProfilePopup : public ProfilePopupBase {
public:
    static constexpr float LINK_INDENT = 48;

    PrivatePlayerProfilePopup();
    ~PrivatePlayerProfilePopup() override;

    void updateUserData();
    void addedToStage() override;
    void dispose() override;
    // The next exit takes no time (the main menu leaving closes it so).
    void skipExitAnimation() { skipExit_ = true; }

    // The account link's and the edit button's press: the account popup,
    // on its personal tab for a registered player, on security for a guest.
    void openAccount();
    // The cue-shop button's press.
    void openCueShop();

    bool guestLink() const { return guestLink_; }
    const MyLabelPtr& accountLink() const { return link_; }
    const MyTextureButtonPtr& accountButton() const { return linkEdit_; }
    const std::shared_ptr<platform::Image>& guestMark() const { return guestMark_; }
    const MyTextureButtonPtr& cueShopButton() const { return cueShop_; }

protected:
    void layout() override;
    void playExitAnimation(Callback callback) override;

private:
    void load();
    void onPasswordSet();
    void styleLink(bool guest, bool afterPasswordSet);
    void removeLoading();
    void stopListening();

    bool requested_ = false;
    bool guestLink_ = false;
    bool skipExit_ = false;
    std::shared_ptr<platform::Image> guestMark_;
    MyLabelPtr link_;
    MyTextureButtonPtr linkEdit_, cueShop_;
    std::shared_ptr<LoadingIndicator> loading_;
    platform::ListenerHandle passwordSet_ = 0, linkTouch_ = 0;
};
using PrivatePlayerProfilePopupPtr = std::shared_ptr<PrivatePlayerProfilePopup>;
