/*
 * Declares a popup that reports a constant size whatever the length of its text, since longer text
 * scrolls instead of enlarging it. It enters with dropIn() and leaves with liftOut().
 */
#pragma once
#include <memory>
#include <string>

#include "platform/controls/ScrollContainer.h"
#include "platform/display/Image.h"
#include "ui/component/MyLabel.h"
#include "ui/component/MyTextureButton.h"
#include "ui/popups/BasePopup.h"

// A long text in a scroll area with a close button over the top trailing corner.
class TextPopup : public BasePopup {
public:
    // The plate takes this full size; the scroll area keeps 40 units clear on each side, which
    // leaves 1020 by 520.
    static constexpr float W = 1100, H = 600;
    explicit TextPopup(const std::string& text);
    float width() override { return W; }
    float height() override { return H; }
    void updateOrientation() override;
    void finish(Callback finishedCallback) override;
    void dispose() override;
    const std::shared_ptr<platform::ScrollContainer>& scroller() const { return scroller_; }
    const MyLabelPtr& text() const { return text_; }
    const MyTextureButtonPtr& closeButton() const { return close_; }

protected:
    void playEnterAnimation(Callback finishCallback) override { dropIn(std::move(finishCallback)); }
    void playExitAnimation(Callback callback) override { liftOut(std::move(callback)); }

private:
    std::shared_ptr<platform::Image> plate_;
    std::shared_ptr<platform::ScrollContainer> scroller_;
    MyLabelPtr text_;
    MyTextureButtonPtr close_;
    // Zero means that no listener is attached, which dispose() checks before removing it.
    platform::ListenerHandle closeListener_ = 0;
};
