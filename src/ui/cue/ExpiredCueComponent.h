#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/display/Image.h"
#include "ui/component/MyLabel.h"
#include "ui/component/MyTextureButton.h"
#include "ui/cue/ChargeComponent.h"
#include "ui/popups/BasePopup.h"

// The banner that slides up from the bottom edge to say the current cue has
// expired, with the charge in red and a button to the cue shop.
class ExpiredCueComponent : public BasePopup {
public:
    static constexpr float WIDTH = 800;
    static constexpr float HEIGHT = 78;
    static constexpr double SLIDE_TIME = 0.5;

    ExpiredCueComponent(std::int32_t id, bool modal = false, Callback gotoCueShopCallback = nullptr,
                        Callback backpressCallback = nullptr);
    static std::shared_ptr<ExpiredCueComponent> create(std::int32_t id, bool modal = false,
                                                       Callback gotoCueShopCallback = nullptr,
                                                       Callback backpressCallback = nullptr) {
        return std::make_shared<ExpiredCueComponent>(id, modal, std::move(gotoCueShopCallback),
                                                     std::move(backpressCallback));
    }

    float width() override { return WIDTH; }
    float height() override { return HEIGHT; }
    void updateOrientation() override;
    void dispose() override;

    std::int32_t cueId() const { return id_; }
    const MyLabelPtr& title() const { return title_; }
    const std::shared_ptr<platform::Image>& cuePicture() const { return cue_; }
    const ChargeComponentPtr& chargeView() const { return charge_; }
    const MyTextureButtonPtr& button() const { return button_; }
    // What the button does: the shop callback, every popup and the tap line
    // away, then the cue shop.
    void gotoCueShop();

protected:
    void onBackPress() override;
    void playEnterAnimation(Callback finishCallback) override;
    void playExitAnimation(Callback callback) override;

private:
    std::int32_t id_;
    Callback gotoShop_, back_;
    std::shared_ptr<platform::Image> background_, cue_;
    MyLabelPtr title_;
    ChargeComponentPtr charge_;
    MyTextureButtonPtr button_;
    platform::ListenerHandle buttonListener_ = 0;
};
using ExpiredCueComponentPtr = std::shared_ptr<ExpiredCueComponent>;
