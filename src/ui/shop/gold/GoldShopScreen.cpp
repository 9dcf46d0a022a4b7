/*
 * Runs a purchase from the discount code to the credited gold. An accepted code's percentage is
 * kept in the panel; the cards query it on every redraw and buy reads it again, so shown and
 * charged prices come from one source. buy freezes pack, code, amount and key into a Purchase,
 * which openStore hands to the store and storeAnswered passes on to credit when it was paid.
 * Callbacks that outlive a call hold a watch on life_ and do nothing once it has expired. The
 * panel must therefore be changed before the cards are redrawn.
 */
#include "ui/shop/gold/GoldShopScreen.h"

#include <algorithm>
#include <cmath>

#include "App.h"
#include "Log.h"
#include "data/remote/BackendAddress.h"
#include "data/remote/PurchaseKey.h"
#include "data/remote/ServerDataController.h"
#include "data/remote/ServerUtils.h"
#include "global/Config.h"
#include "lang/LanguageManager.h"
#include "platform/billing/DesktopBillingService.h"
#include "platform/http/HttpClient.h"
#include "platform/runtime/Runtime.h"
#include "ui/UITheme.h"
#include "ui/component/UIImages.h"
#include "ui/popups/PopupController.h"
#include "ui/screen/ScreenController.h"
#include "ui/shop/ShopErrorCodes.h"
#include "ui/shop/gold/DiscountErrorCodes.h"

namespace {
// One slot for the whole program, so the store outlives the screen that first asked for it.
std::shared_ptr<platform::IBillingService>& billingSlot() {
    static std::shared_ptr<platform::IBillingService> service;
    return service;
}

const Strings& texts() { return App::_I_().languages->STRINGS(); }

ServerError failure(std::int32_t id) { return ServerError(id); }
} // namespace

GoldShopScreen::GoldShopScreen() : ShopScreen(OwnWidget::Gold) { setName("GoldShopScreen"); }

// The default store is built on the first call that finds the slot empty, and later calls share
// it. Its client is attached to the current runtime when there is one.
std::shared_ptr<platform::IBillingService> GoldShopScreen::billing() {
    auto& slot = billingSlot();
    if (!slot) {
        platform::HttpOptions o;
        o.allowLoopbackHttp = BackendAddress::loopbackAllowed();
        auto client = std::make_shared<platform::HttpClient>(o);
        if (auto* rt = platform::Runtime::current()) client->attach(*rt);
        slot = std::make_shared<platform::DesktopBillingService>(BackendAddress::base() + "store/", client);
    }
    return slot;
}

// Setting null empties the slot, and the next billing() call builds the default store again.
void GoldShopScreen::setBilling(std::shared_ptr<platform::IBillingService> service) {
    billingSlot() = std::move(service);
}

void GoldShopScreen::initialize() {
    addToHistory = false;
    buildFrame();
    // The lambdas below capture this together with the watch and test the watch first, because
    // this may be gone by the time they run.
    auto w = life_.watch();
    panel_ = DiscountPanel::create(
        [this, w](const std::string& code) {
            if (!w.expired()) applyDiscount(code);
        },
        [this, w] {
            if (!w.expired()) clearDiscount();
        });
    panel_->setName("discountPanel");
    content()->addChild(panel_);

    errorLine_ = MyLabel::create();
    errorLine_->setName("discountError");
    errorLine_->style(UITheme::TEXT_FORMAT_25_RED);
    errorLine_->setWidth(DiscountPanel::WIDTH - 38);
    errorLine_->textHorizontalAlign(std::string(uiDirection().alignment));
    errorLine_->setTouchable(false);
    content()->addChild(errorLine_);

    list_ = platform::List::create();
    list_->setName("goldPacks");
    list_->setListLayout(platform::ListLayout::Horizontal);
    // Cells have the discounted height from the start, so applying or dropping a code changes the
    // cards but not the cell size.
    list_->setItemSize(GoldShopRow::WIDTH, GoldShopRow::DISCOUNT_HEIGHT);
    list_->setGap(CARD_GAP);
    list_->setPadding(CARD_GAP);
    list_->setSelectable(false);
    // Cards receive functions rather than values: the percentage is read at each redraw, so a new
    // discount needs no new renderers. Once the watch has expired the query answers 0.
    list_->setItemRendererFactory([this, w]() -> platform::ListItemRendererPtr {
        return GoldShopItemRenderer::create(
            [this, w](std::int32_t id) {
                if (!w.expired()) buy(id);
            },
            [this, w]() -> std::int32_t { return !w.expired() && panel_ ? panel_->getDiscountPercentage() : 0; });
    });
    std::vector<std::any> items;
    // Without a config the list is simply empty, and null packs are skipped, so the renderers get
    // only packs that exist.
    if (App::_I_().config)
        for (const auto& pack : App::_I_().config->goldPacks)
            if (pack) items.emplace_back(pack);
    list_->setItems(std::move(items));
    content()->addChild(list_);
}

void GoldShopScreen::onStageResize(const platform::Event*) {
    if (isDisposed()) return;
    // layout() starts from topBarBottom(), so the frame is laid out before the shop's own parts.
    layoutFrame();
    layout();
}

void GoldShopScreen::layout() {
    const float W = designWidth();
    const float panelY = std::floor(topBarBottom() + PANEL_GAP);
    panel_->setPosition(std::floor((W - DiscountPanel::WIDTH) / 2), panelY);
    errorLine_->setPosition(std::floor((W - errorLine_->width()) / 2), panelY + DiscountPanel::HEIGHT + LINE_GAP);

    const std::size_t n = list_->itemCount();
    // Three packs need 14 + 555 + 14 = 583. Zero is handled apart because n is unsigned and n - 1
    // would wrap to a huge number.
    const float cards = n ? 2 * CARD_GAP + n * GoldShopRow::WIDTH + (n - 1) * CARD_GAP : 0;
    // A row wider than the design width is cut to it. The height is 303 + 14 = 317.
    const float listW = std::min(W, cards), listH = GoldShopRow::DISCOUNT_HEIGHT + 2 * CARD_GAP;
    list_->setSize(listW, listH);
    const float top = panelY + DiscountPanel::HEIGHT + LINE_GAP + LINE_HEIGHT + LIST_GAP;
    // The list stands in the middle of the room under the red line.
    const float room = designHeight() - top;
    // With 417 of room the list moves down by (417 - 317) / 2 = 50. When the room is smaller than
    // the list the offset stays 0, so the list never climbs over the red line.
    list_->setPosition(std::floor((W - listW) / 2), std::floor(top + std::max(0.0f, (room - listH) / 2)));
    list_->validate();
}

// Searches only the renderers the list has active, so a pack that is in the config but has no card
// at the moment also gives null.
GoldShopRowPtr GoldShopScreen::cardOf(std::int32_t packId) const {
    if (!list_) return nullptr;
    for (const auto& r : list_->activeRenderers())
        if (auto g = std::dynamic_pointer_cast<GoldShopItemRenderer>(r); g && g->row()->packId() == packId)
            return g->row();
    return nullptr;
}

void GoldShopScreen::redrawCards() {
    if (!list_) return;
    // The refresh makes the cards ask for the percentage again, so callers must have updated the
    // panel before they come here.
    list_->refreshRenderers();
    list_->validate();
}

void GoldShopScreen::clearDiscount() {
    if (isDisposed()) return;
    // The panel goes first: redrawCards would otherwise still read the old percentage from it.
    panel_->invalidDiscountCode();
    appliedCode_.clear();
    redrawCards();
    errorLine_->setText("");
}

// Takes down the loading indicator only if it is the one this screen's check put up. The popup
// controller may be showing another by now, and that one must stay.
void GoldShopScreen::removeCheckIndicator() {
    auto mine = checkIndicator_.lock();
    checkIndicator_.reset();
    auto popups = PopupController::instance();
    if (mine && popups && popups->loading() == mine) popups->removeLoading();
}

void GoldShopScreen::applyDiscount(const std::string& code) {
    if (isDisposed()) return;
    if (code.empty()) {
        errorLine_->setText(texts().invalidDiscountCode);
        return;
    }
    if (!App::_I_().api) return;
    // A check started while another is pending first takes down the earlier indicator, since
    // checkIndicator_ can remember only one.
    removeCheckIndicator();
    auto loading = LoadingIndicator::create(true);
    checkIndicator_ = loading;
    if (auto popups = PopupController::instance()) popups->showLoadingIndicator(loading);
    auto w = life_.watch();
    App::_I_().api->checkDiscount(
        code,
        [this, w, code](const nlohmann::json& d) {
            if (w.expired() || isDisposed()) return;
            removeCheckIndicator();
            const auto amt = d.is_object() ? d.find("amt") : d.end();
            std::optional<std::int32_t> percentage;
            if (d.is_object() && amt != d.end()) {
                // A percentage outside 0..100 would make a negative or inflated price.
                percentage = DiscountPanel::percentageOf(*amt);
                if (!percentage) {
                    Log::e("checkDiscount: a discount outside 0..100 is refused");
                    DiscountErrorCodes::showError(failure(DiscountErrorCodes::SOMETHING_WENT_WRONG));
                    return;
                }
            }
            errorLine_->setText("");
            // An answer without "amt" clears the red line but leaves the current discount as it
            // was.
            if (!percentage) return;
            panel_->updateDiscount(*percentage);
            // The captured code is stored, not the field's present text, so the purchase sends the
            // code that was really checked.
            appliedCode_ = code;
            redrawCards();
        },
        [this, w, code](const ServerError& e) {
            if (w.expired() || isDisposed()) return;
            removeCheckIndicator();
            // A network failure offers the same check again or leaving the app. A discount error
            // drops the applied discount and explains itself on the red line. Other errors are
            // only shown, and the discount stays.
            if (ServerUtils::isNetworkError(e)) {
                ServerUtils::handleNetworkError(
                    e,
                    [this, w, code] {
                        if (!w.expired()) applyDiscount(code);
                    },
                    [] {
                        if (App::hasInstance()) App::_I_().exitAlert();
                    });
            } else if (DiscountErrorCodes::isDiscountError(e)) {
                panel_->invalidDiscountCode();
                appliedCode_.clear();
                redrawCards();
                errorLine_->setText(DiscountErrorCodes::errorMsg(e.firstCode()));
            } else {
                DiscountErrorCodes::showError(e);
            }
        });
}

void GoldShopScreen::buy(std::int32_t packId) {
    // One purchase at a time: a press while the store is open for this screen is ignored.
    if (isDisposed() || isWaitingForStore() || !App::_I_().config) return;
    // A store still closing a purchase the player gave up takes no new one yet.
    if (auto store = billing(); store && store->isOpen()) return;
    const auto pack = App::_I_().config->getGoldPackById(packId);
    if (!pack) return;
    Purchase p;
    // The pack is copied, so the purchase keeps its price and id through every retry.
    p.pack = *pack;
    const std::int32_t percentage = panel_->getDiscountPercentage();
    // The code goes with the purchase while it stands applied (an edit drops it).
    p.code = panel_->isApplied() ? appliedCode_ : std::string();
    // Uses the same rounding as the card, so 135 at 20 off is both shown and charged as 108.
    p.amount = percentage > 0 ? GoldShopRow::reducedPrice(pack->price, percentage) : pack->price;
    // Made once per press and carried in the Purchase; making it later, in openStore or credit,
    // would give each retry a new key.
    p.key = PurchaseKey::make();
    openStore(p);
}

void GoldShopScreen::openStore(const Purchase& purchase) {
    if (isDisposed()) return;
    auto store = billing();
    auto w = life_.watch();
    const bool open = store && store->purchase("goldPack-" + std::to_string(purchase.pack.id), purchase.amount,
                                               purchase.key, [this, w, purchase](const platform::BillingResult& r) {
                                                   if (!w.expired() && !isDisposed()) storeAnswered(purchase, r);
                                               });
    // With no store, or one that refuses the order, no wait is set up and the shop stays usable.
    if (!open) {
        ShopErrorCodes::showError(failure(ShopErrorCodes::SOMETHING_WENT_WRONG));
        return;
    }
    auto loading = LoadingIndicator::create(true, texts().storePageOpen);
    waitIndicator_ = loading;
    if (auto popups = PopupController::instance()) popups->showLoadingIndicator(loading);
    if (auto screens = ScreenController::instance())
        waitBack_ = screens->addOnBackPressCallback([this, w] {
            if (!w.expired()) closeWait(true);
        });
}

// Ends the wait in all its forms: back key, indicator and, if asked, the order itself. cancelStore
// is true when the player gives up or the screen goes away, and false when the store has already
// answered.
void GoldShopScreen::closeWait(bool cancelStore) {
    if (waitBack_) {
        if (auto screens = ScreenController::instance()) screens->removeOnBackPressCallback(waitBack_);
        waitBack_ = 0;
    }
    auto mine = waitIndicator_.lock();
    waitIndicator_.reset();
    auto popups = PopupController::instance();
    if (mine && popups && popups->loading() == mine) popups->removeLoading();
    if (cancelStore)
        if (auto store = billingSlot()) store->cancel();
}

void GoldShopScreen::storeAnswered(const Purchase& purchase, const platform::BillingResult& result) {
    // The wait ends before the result is handled, so a retry through openStore starts with no old
    // back-key handle or indicator. A cancelled order then leaves the shop as it was.
    closeWait(false);
    switch (result.state) {
    case platform::BillingState::Paid: credit(purchase, result.token); break;
    case platform::BillingState::Cancelled: break;
    case platform::BillingState::Failed: {
        // Nothing was paid: the retry opens the store again for the same purchase.
        auto w = life_.watch();
        ServerUtils::handleNetworkError(
            failure(ServerError::NETWORK_ERROR),
            [this, w, purchase] {
                if (!w.expired()) openStore(purchase);
            },
            [] {
                if (App::hasInstance()) App::_I_().exitAlert();
            });
        break;
    }
    }
}

void GoldShopScreen::credit(const Purchase& purchase, const std::string& token) {
    if (isDisposed()) return;
    ShopRequest r;
    // Purchase and token are captured by value, so sending does not depend on this screen's
    // members.
    r.send = [purchase, token](ShopRequest::OnData ok, ShopRequest::OnFail fail) {
        if (App::_I_().api)
            App::_I_().api->buyGold(purchase.pack.id, token, purchase.code, purchase.key, std::move(ok),
                                    std::move(fail));
    };
    r.purchaseSound = true;
    auto w = life_.watch();
    // The store has taken the money: a lost answer sends the same token and key again.
    r.retry = [this, w, purchase, token] {
        if (!w.expired()) credit(purchase, token);
    };
    sendRequest(std::move(r));
}

void GoldShopScreen::dispose() {
    if (isDisposed()) return;
    // Both indicators and the back-key callback live in shared controllers, so they are taken down
    // here, and an open order is cancelled. Resetting life_ then expires the watches held by
    // callbacks still to come.
    removeCheckIndicator();
    if (waitBack_ || waitIndicator_.lock()) closeWait(true);
    life_.reset();
    ShopScreen::dispose();
}
