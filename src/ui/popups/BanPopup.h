#pragma once
#include <string>

#include "platform/anim/FrameClock.h"
#include "ui/popups/MessagePopup.h"

// The ban: its reason and a countdown of the time left; when the time is up
// the application restarts, and the start-up's requests show whether the ban
// is over. OK and the back key quit; sign-out logs out and opens the sign-up
// screen.
class BanPopup : public MessagePopup {
public:
    BanPopup(double ts, const std::string& msg);
    static std::shared_ptr<BanPopup> create(double ts, const std::string& msg);
    void updateOrientation() override;
    void dispose() override;
    void finish(Callback finishedCallback) override;

    double secondsLeft() const { return left_; }
    const MyLabelPtr& countdownLabel() const { return countdown_; }
    const MyTextureButtonPtr& okButton() const { return buttons_[0]; }
    const MyTextureButtonPtr& signOutButton() const { return buttons_[1]; }

protected:
    void onBackPress() override;

private:
    void start();
    void advance(double seconds);
    void signOut();
    void stopClock();

    double left_;
    bool hasText_;
    MyLabelPtr countdown_;
    platform::ClockHandle clock_ = 0;
};
