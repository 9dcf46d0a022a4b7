#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/display/Container.h"

// The wall a modal popup stands on.
struct Modal {
    std::uint32_t color = 0x010101;
    double alpha = 0.7;
};

// The base of every dialog. Shown and removed only through the popup
// controller; its wrapper tells it when it reaches and leaves the display.
class BasePopup : public platform::Container {
public:
    using Callback = std::function<void()>;
    static constexpr double ANIMATION_TIME = 0.75;

    bool modal = true;
    bool removeWithScreen = false;
    bool listenForBackPress = true;
    // Read when the popup is wrapped.
    Modal modalStlye;

    // The wrapper reached the display: back-key handler on, enter animation.
    virtual void addedToStage();
    // The wrapper left the display: back-key handler off.
    virtual void removedFromStage();
    // Lays the popup out for the current direction.
    virtual void updateOrientation() {}
    // The removal began: back-key handler off, then the exit animation.
    virtual void finish(Callback finishedCallback);

    bool isInEnterAnimation() const { return isInEnterAnimation_; }
    bool hasBackHandler() const { return backHandle_ != 0; }
    // Runs the back-key handler as the back key would (tests, owners).
    void pressBack() { onBackPress(); }

protected:
    virtual void onBackPress();
    virtual void playEnterAnimation(Callback finishCallback);
    virtual void playExitAnimation(Callback callback);
    // Asks the controller to remove this popup.
    void remove();
    // The standard drop from above to the centre, and the lift back up.
    void dropIn(Callback finishCallback);
    void liftOut(Callback callback);
    // The close button's centre a quarter of its size inside the trailing
    // edge of a popup this wide and below its top.
    static void placeCloseButton(platform::DisplayObject& button, float popupWidth);
    static double stageWidth();
    static double stageHeight();

    bool isInRequest = false;

private:
    void dropBackHandler();
    bool isInEnterAnimation_ = false;
    std::uint64_t backHandle_ = 0;
};
using BasePopupPtr = std::shared_ptr<BasePopup>;
