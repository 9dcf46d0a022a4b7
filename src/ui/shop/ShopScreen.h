#pragma once
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "data/remote/ServerError.h"
#include "platform/display/Container.h"
#include "platform/events/Event.h"
#include "ui/chat/ChatButton.h"
#include "ui/component/Energy.h"
#include "ui/component/Gold.h"
#include "ui/component/LoadingIndicator.h"
#include "ui/component/MyTextureButton.h"
#include "ui/screen/BaseScr.h"

// One request of a shop screen: how to send it, and what its answer does.
struct ShopRequest {
    using OnData = std::function<void(const nlohmann::json&)>;
    using OnFail = std::function<void(const ServerError&)>;

    // Sends the request through the back-end client with the two callbacks.
    std::function<void(OnData, OnFail)> send;
    // A purchase the player confirmed plays the purchase sound on success.
    bool purchaseSound = false;
    // How the answer reaches the user data: through the user context (the
    // answer's user object and the shop's own keys), or, when false, only
    // into the user record itself.
    bool applyThroughContext = true;
    // After the answer reached the user data; runs only while the screen
    // lives (redraw here).
    std::function<void(const nlohmann::json&)> applied;
    // A network failure's retry; empty sends the same request again. A
    // purchase restarts from its confirmation, with the same purchase key.
    std::function<void()> retry;
    // Any other failure; empty shows ShopErrorCodes::showError.
    std::function<void(const ServerError&)> otherFailure;
    // The retry dialog's cancel offers to quit the game; false: it does nothing more.
    bool cancelQuits = true;
};

// The frame every shop screen shares: the top bar (back button, chat button,
// gold and energy), one way of sending requests under a modal loading
// indicator with the shared retry dialog, and the purchase confirmation.
//
// A shop calls buildFrame first in its initialize and layoutFrame from its
// onStageResize, and lays its own content into content() in design units.
class ShopScreen : public BaseScr {
public:
    // The widget that is inert on this shop (its own currency's).
    enum class OwnWidget { None, Gold, Energy };

    static constexpr float BACK_X = 10, BACK_Y = 10;
    static constexpr float CHAT_CENTRE_IN = 96, CHAT_Y = 15;
    static constexpr float WIDGET_MARGIN = 10, WIDGET_GAP = 20, WIDGET_Y = 5;

    explicit ShopScreen(OwnWidget own);

    // The base form refreshes the two widgets.
    void updateData() override;
    // Removes the listeners and a loading indicator still shown; from then on
    // every answer only reaches the user data.
    void dispose() override;
    bool isDisposed() const { return disposed_; }

    // Shows a modal loading indicator and sends. The answer always reaches
    // the user data (also after the screen was disposed: the purchase was
    // made); while the screen lives it also takes the indicator down, plays
    // the purchase sound when asked, runs `applied` and updateData. A failure
    // after dispose is dropped; otherwise a network failure shows the retry
    // dialog and any other goes to `otherFailure`.
    void sendRequest(ShopRequest request);
    // The purchase confirmation (empty title); OK removes it and runs onOk,
    // cancel and the back key only remove it.
    void confirmPurchase(std::function<void()> onOk);

    // Sends a purchase with the purchase key it is given.
    using PurchaseSend = std::function<void(const std::string& purchaseKey, ShopRequest::OnData, ShopRequest::OnFail)>;
    // A purchase that asks first: makes a new purchase key, asks the
    // confirmation, and on OK sends with the purchase sound. A network
    // failure's retry asks again and re-sends with the same key.
    void confirmedPurchase(PurchaseSend send, std::function<void(const nlohmann::json&)> applied = {},
                           bool applyThroughContext = true);

    OwnWidget ownWidget() const { return own_; }
    const std::shared_ptr<platform::Container>& content() const { return content_; }
    const MyTextureButtonPtr& backButton() const { return back_; }
    const ChatButtonPtr& chatButton() const { return chat_; }
    const std::shared_ptr<Gold>& goldWidget() const { return gold_; }
    const std::shared_ptr<Energy>& energyWidget() const { return energy_; }
    // The indicator of the request under way, or null.
    std::shared_ptr<LoadingIndicator> indicator() const { return indicator_.lock(); }

protected:
    // Builds the top bar into content(), which is added to the screen.
    void buildFrame();
    // Scales content() by the drawing scale and places the top bar for the
    // current text direction.
    void layoutFrame();
    // Gold and energy from the user data.
    void refreshWidgets();
    // Runs before an active widget opens its shop (the hub disables its buttons here).
    virtual void beforeWidgetOpens() {}

    // Held weakly by callbacks that may outlive the screen or its dispose.
    std::weak_ptr<bool> lifeToken() const { return life_; }

    static float designWidth();
    static float designHeight();
    static bool rightToLeft();
    // The lowest edge of the top bar, in design units.
    float topBarBottom() const;

private:
    struct Purchase {
        PurchaseSend send;
        std::function<void(const nlohmann::json&)> applied;
        bool applyThroughContext = true;
    };
    void askAndSend(std::shared_ptr<const Purchase> purchase, std::string purchaseKey);
    void removeIndicator();
    void widgetPressed(bool gold);

    OwnWidget own_;
    std::shared_ptr<platform::Container> content_;
    MyTextureButtonPtr back_;
    ChatButtonPtr chat_;
    std::shared_ptr<Gold> gold_;
    std::shared_ptr<Energy> energy_;
    platform::ListenerHandle backTap_ = 0, chatTap_ = 0, goldTouch_ = 0, energyTouch_ = 0;
    std::weak_ptr<LoadingIndicator> indicator_;
    bool disposed_ = false;
    // Answers and popups that outlive the screen or its dispose hold this weakly.
    std::shared_ptr<bool> life_ = std::make_shared<bool>(true);
};
