/*
 * Holds the overlay's parts together. The card managers are open to callers, while the toast and
 * the tap line are changed through methods, because there is at most one of each.
 */
#pragma once
#include <memory>
#include <string>

#include "platform/anim/FrameClock.h"
#include "platform/display/Container.h"
#include "ui/component/MyLabel.h"
#include "ui/component/Toast.h"
#include "ui/notifications/AchievementManager.h"
#include "ui/notifications/IOverlayManager.h"
#include "ui/notifications/NotificationManager.h"

class PulseFader;

// `App.overlay`: the top layer with its toast, the pulsing tap line, the
// honor cards, the top-centre cards and the push client.
class OverlayManager : public IOverlayManager {
public:
    OverlayManager();
    void setParentSprite(std::shared_ptr<platform::Container> layer);
    void toast(const std::string& text, int length) override;
    void toast(const std::string& text) { toast(text, Toast::LENGTH_SHORT); }
    void showTapToContinue();
    void removeTapToContinue();
    void purge() override;
    IPushNotificationManager& push() override { return *push_; }

    // The const fixes the pointers, not the managers: both are made in the constructor and stay
    // the same objects.
    const std::shared_ptr<AchievementManager> achievements;
    const std::shared_ptr<NotificationManager> notifications;

    const std::shared_ptr<Toast>& currentToast() const { return toast_; }
    // The length last asked for; it keeps its value after that toast has gone.
    int toastLength() const { return toastLength_; }
    const MyLabelPtr& tapLine() const { return tapLine_; }

private:
    void dropToast();
    std::shared_ptr<platform::Container> layer_;
    std::shared_ptr<IPushNotificationManager> push_;
    std::shared_ptr<Toast> toast_;
    int toastLength_ = 0;
    // 0 during both fades and while no toast is shown.
    platform::ClockHandle toastStay_ = 0;
    MyLabelPtr tapLine_;
    // Set and cleared together with tapLine_.
    std::shared_ptr<PulseFader> pulse_;
};
