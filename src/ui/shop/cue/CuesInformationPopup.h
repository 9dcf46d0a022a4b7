#pragma once
#include <memory>

#include "platform/display/Image.h"
#include "ui/component/MyTextureButton.h"
#include "ui/popups/BasePopup.h"

// The cue shop's help: the language's picture about cues on a plate, with a
// close button over the top trailing corner. It drops in from above and
// rises back out.
class CuesInformationPopup : public BasePopup {
public:
    static constexpr float W = 755, H = 585, H_RTL = 604;
    static constexpr float PICTURE_TOP = 20;

    CuesInformationPopup();
    float width() override { return W; }
    float height() override;
    void updateOrientation() override;
    void finish(Callback finishedCallback) override;
    void dispose() override;

    const std::shared_ptr<platform::Image>& plate() const { return plate_; }
    const std::shared_ptr<platform::Image>& picture() const { return picture_; }
    const MyTextureButtonPtr& closeButton() const { return close_; }

protected:
    void playEnterAnimation(Callback finishCallback) override { dropIn(std::move(finishCallback)); }
    void playExitAnimation(Callback callback) override { liftOut(std::move(callback)); }

private:
    std::shared_ptr<platform::Image> plate_, picture_;
    MyTextureButtonPtr close_;
    platform::ListenerHandle closeListener_ = 0;
};
