/*
 * Gives the shop screens their common frame and their common way to buy. buildFrame creates the
 * top bar and must run before layoutFrame places it. A purchase goes from confirmedPurchase
 * through askAndSend and confirmPurchase to sendRequest, which shows a loading indicator, sends,
 * and then applies the answer, offers a retry or shows the error. Callbacks can arrive after the
 * screen is gone, so they hold a weak copy of life_ and test it before they touch the screen;
 * dispose lets that token expire.
 */
#include "ui/shop/ShopScreen.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "App.h"
#include "billiard/sound/GlobalSoundsController.h"
#include "data/model/UserDataModel.h"
#include "data/remote/PurchaseKey.h"
#include "data/remote/ServerDataController.h"
#include "data/remote/ServerUtils.h"
#include "data/user/UserDataContext.h"
#include "engine/friends/FriendsManager.h"
#include "lang/LanguageManager.h"
#include "platform/controls/Button.h"
#include "ui/IClickSound.h"
#include "ui/component/UIImages.h"
#include "ui/popups/PopupController.h"
#include "ui/screen/ScreenController.h"
#include "ui/shop/ShopErrorCodes.h"
#include "ui/shop/ShopLinks.h"

namespace {
// Null when there is no app or no user; buildFrame then shows 0 and refreshWidgets leaves the
// values as they are.
std::shared_ptr<UserDataModel> self() {
    if (!App::hasInstance()) return nullptr;
    const auto& user = App::_I_().user;
    return user ? user->userData() : nullptr;
}

// The login token as it is now. sendRequest takes it at sending and applyAnswer compares it with a
// fresh one; without an app or an API it is empty.
std::optional<std::string> session() {
    if (!App::hasInstance() || !App::_I_().api) return std::nullopt;
    return App::_I_().api->token();
}

// The answer reaches the user data whether or not its screen still lives:
// the back end has already made the purchase. An answer for an earlier login
// (the player signed out meanwhile) is another account's and is dropped.
void applyAnswer(const nlohmann::json& d, bool throughContext, const std::optional<std::string>& sentIn) {
    if (!App::hasInstance() || !App::_I_().user || session() != sentIn) return;
    // The flag chooses the entry point: the user context as a whole, or only the data model it
    // holds.
    if (throughContext) {
        App::_I_().user->updateFromVO(d);
    } else if (auto data = App::_I_().user->userData()) {
        data->updateFromVO(d);
    }
}
} // namespace

ShopScreen::ShopScreen(OwnWidget own) : own_(own) {}

float ShopScreen::designWidth() { return static_cast<float>(App::DESIGN_W()); }
float ShopScreen::designHeight() { return static_cast<float>(App::DESIGH_H); }
bool ShopScreen::rightToLeft() { return uiDirection().orientation < 0; }

void ShopScreen::buildFrame() {
    content_ = platform::Container::create();
    content_->setName("content");
    addChild(content_);

    back_ = MyTextureButton::fromName("back-btn");
    back_->setName("back-btn");
    // The handler captures nothing of the screen and asks for the controller at the press, so it
    // needs no life test.
    backTap_ = back_->addEventListener(platform::Button::TRIGGERED, [](platform::Event&) {
        if (auto screens = ScreenController::instance()) screens->goBack(true);
    });
    content_->addChild(back_);

    chat_ = ChatButton::create();
    chat_->setName("chat");
    chatTap_ = chat_->addEventListener(platform::Button::TRIGGERED, [](platform::Event&) {
        if (auto friends = FriendsManager::instance()) friends->openChatPopupWithUser(-1);
    });
    content_->addChild(chat_);

    auto user = self();
    std::weak_ptr<bool> life = life_;
    gold_ = Gold::create(std::to_string(user ? user->gold : 0));
    gold_->setName("gold");
    energy_ = Energy::create(std::to_string(user ? user->energy : 0));
    energy_->setName("energy");
    // A shop does not link to itself: the widget of the screen's own currency gets neither the
    // click sound nor a listener, and its touch handle is left unset.
    if (own_ != OwnWidget::Gold) {
        gold_->enableClickSound(true);
        goldTouch_ = addTouchEndListener(*gold_, [this, life] {
            if (!life.expired() && !disposed_) widgetPressed(true);
        });
    }
    if (own_ != OwnWidget::Energy) {
        energy_->enableClickSound(true);
        energyTouch_ = addTouchEndListener(*energy_, [this, life] {
            if (!life.expired() && !disposed_) widgetPressed(false);
        });
    }
    content_->addChild(gold_);
    content_->addChild(energy_);
}

// The hook runs before the shop opens, so a subclass can switch its own controls off first, as the
// hub does.
void ShopScreen::widgetPressed(bool gold) {
    beforeWidgetOpens();
    ShopLinks::open(gold ? ShopKind::Gold : ShopKind::Energy);
}

// Places the top bar in design units, which the scale of content_ turns into stage units. It does
// nothing before buildFrame or after dispose.
void ShopScreen::layoutFrame() {
    if (!content_ || disposed_) return;
    content_->setScale(static_cast<float>(App::DRAW_SCALE_FACTOR()));
    const bool rtl = rightToLeft();
    const float W = designWidth();
    // x of a part whose leading edge lies `fromLead` in from the leading edge.
    auto lead = [&](float fromLead, float w) { return std::floor(rtl ? W - fromLead - w : fromLead); };
    // Both widths are used for the positions below, so the buttons are validated first.
    back_->validate();
    chat_->validate();
    back_->setPosition(lead(BACK_X, back_->width()), BACK_Y);
    // The chat button is placed by its centre, measured from the middle of the back button; half
    // its width is taken off so that a wider picture grows evenly to both sides.
    const float chatCentre = BACK_X + back_->width() / 2 + CHAT_CENTRE_IN;
    chat_->setPosition(lead(chatCentre - chat_->width() / 2, chat_->width()), CHAT_Y);
    // The orientation is updated before the widths are read, so the positions use the sizes of the
    // current direction.
    gold_->updateOrientation();
    energy_->updateOrientation();
    const float ew = energy_->width(), gw = gold_->width();
    // Energy sits at the trailing edge and gold is measured from it, so a wider energy widget
    // moves gold towards the leading edge.
    energy_->setPosition(lead(W - WIDGET_MARGIN - ew, ew), WIDGET_Y);
    gold_->setPosition(lead(W - WIDGET_MARGIN - ew - WIDGET_GAP - gw, gw), WIDGET_Y);
}

// The lowest edge among the four top bar parts, in design units, or 0 before buildFrame. It reads
// current positions, so it is of use only after layoutFrame.
float ShopScreen::topBarBottom() const {
    if (!content_) return 0;
    float bottom = 0;
    for (const std::shared_ptr<platform::DisplayObject>& part :
         {std::static_pointer_cast<platform::DisplayObject>(back_), std::static_pointer_cast<platform::DisplayObject>(chat_),
          std::static_pointer_cast<platform::DisplayObject>(gold_),
          std::static_pointer_cast<platform::DisplayObject>(energy_)})
        if (part) bottom = std::max(bottom, part->y() + part->height());
    return bottom;
}

void ShopScreen::refreshWidgets() {
    auto user = self();
    if (!user || !gold_ || !energy_) return;
    gold_->setValue(std::to_string(user->gold));
    energy_->setValue(std::to_string(user->energy));
}

void ShopScreen::updateData() {
    if (disposed_) return;
    refreshWidgets();
}

// Takes the loading indicator down only if the one on show is still this screen's; one that
// something else has put up since then stays.
void ShopScreen::removeIndicator() {
    auto mine = indicator_.lock();
    indicator_.reset();
    if (!mine) return;
    auto popups = PopupController::instance();
    if (popups && popups->loading() == mine) popups->removeLoading();
}

// Sends one request and deals with its outcome. A request without a send function, or one made on
// a disposed screen, is dropped without a callback.
void ShopScreen::sendRequest(ShopRequest request) {
    if (disposed_ || !request.send) return;
    // indicator_ remembers one indicator only, so that of an earlier request is removed before it
    // is replaced.
    removeIndicator();
    auto loading = LoadingIndicator::create(true);
    indicator_ = loading;
    if (auto popups = PopupController::instance()) popups->showLoadingIndicator(loading);

    std::weak_ptr<bool> life = life_;
    // The success, failure and retry callbacks use the same request at different times, so they
    // share ownership of it.
    auto shared = std::make_shared<ShopRequest>(std::move(request));
    // The token is tested first: once it has expired, this may be gone and disposed_ must not be
    // read.
    auto alive = [this, life] { return !life.expired() && !disposed_; };
    // The login token is captured here, at sending, so that the answer can be matched with the
    // account that asked.
    shared->send(
        [this, shared, alive, sentIn = session()](const nlohmann::json& d) {
            applyAnswer(d, shared->applyThroughContext, sentIn);
            if (!alive()) return;
            removeIndicator();
            if (shared->purchaseSound && App::_I_().sounds) App::_I_().sounds->playSuccessfulPurchase();
            if (shared->applied) shared->applied(d);
            // The applied callback may close the screen, so life is tested again before the
            // widgets are refreshed.
            if (!alive()) return;
            updateData();
        },
        [this, shared, alive](const ServerError& e) {
            if (!alive()) return;
            removeIndicator();
            // A network failure offers another try; other failures go to the request's own handler
            // or, without one, to the general error text.
            if (ServerUtils::isNetworkError(e)) {
                ServerUtils::handleNetworkError(
                    e,
                    [this, shared, alive] {
                        if (!alive()) return;
                        // A purchase brings its own retry, which asks for confirmation again.
                        // Other requests are sent again as a copy, which leaves the shared one
                        // intact.
                        if (shared->retry) shared->retry();
                        else sendRequest(*shared);
                    },
                    shared->cancelQuits ? ServerUtils::Action([] {
                        if (App::hasInstance()) App::_I_().exitAlert();
                    })
                                        : ServerUtils::Action());
                return;
            }
            if (shared->otherFailure) shared->otherFailure(e);
            else ShopErrorCodes::showError(e);
        });
}

void ShopScreen::confirmPurchase(std::function<void()> onOk) {
    if (disposed_ || !App::hasInstance() || !App::_I_().popups) return;
    std::weak_ptr<bool> life = life_;
    App::_I_().popups->showConfirmation(
        App::_I_().languages->STRINGS().purchaseConfirm, "",
        [this, life, onOk = std::move(onOk)] {
            // The question may be answered after the screen has closed; the OK then does nothing.
            if (!life.expired() && !disposed_ && onOk) onOk();
        },
        nullptr);
}

void ShopScreen::confirmedPurchase(PurchaseSend send, std::function<void(const nlohmann::json&)> applied,
                                   bool applyThroughContext, bool cancelQuits) {
    if (disposed_ || !send) return;
    // The purchase is held apart from a single request, so that a retry can build a new request
    // from the same parts.
    auto purchase = std::make_shared<Purchase>();
    purchase->send = std::move(send);
    purchase->applied = std::move(applied);
    purchase->applyThroughContext = applyThroughContext;
    purchase->cancelQuits = cancelQuits;
    // The key is made once per purchase, before the question is asked. A retry passes the same key
    // on, while a new press comes through here and gets a new one.
    askAndSend(std::move(purchase), PurchaseKey::make());
}

// Asks, then sends under the given key. After a network failure the retry comes back here, so the
// loop runs question, request, question until an answer arrives or the player stops.
void ShopScreen::askAndSend(std::shared_ptr<const Purchase> purchase, std::string purchaseKey) {
    confirmPurchase([this, purchase, purchaseKey] {
        ShopRequest r;
        r.send = [purchase, purchaseKey](ShopRequest::OnData onData, ShopRequest::OnFail onFail) {
            purchase->send(purchaseKey, std::move(onData), std::move(onFail));
        };
        r.purchaseSound = true;
        r.applyThroughContext = purchase->applyThroughContext;
        r.applied = purchase->applied;
        r.cancelQuits = purchase->cancelQuits;
        // Called only while the screen lives.
        r.retry = [this, purchase, purchaseKey] { askAndSend(purchase, purchaseKey); };
        sendRequest(std::move(r));
    });
}

void ShopScreen::dispose() {
    if (disposed_) return;
    // Set before the teardown, so a second dispose returns at once and callbacks that run
    // meanwhile see the screen as closed.
    disposed_ = true;
    // An answer that comes after this returns before its own removal, so the indicator has to go
    // now.
    removeIndicator();
    if (back_ && backTap_) back_->removeEventListener(backTap_);
    if (chat_ && chatTap_) chat_->removeEventListener(chatTap_);
    if (gold_ && goldTouch_) gold_->removeEventListener(goldTouch_);
    if (energy_ && energyTouch_) energy_->removeEventListener(energyTouch_);
    // Zero marks a handle as unused, the value tested above before a listener is removed.
    backTap_ = chatTap_ = goldTouch_ = energyTouch_ = 0;
    // Makes the weak copies held by pending answers, confirmations and touch handlers expire.
    life_.reset();
    BaseScr::dispose();
}
