/*
 * Builds the two cue lists, keeps the record of the player's cues and carries out the deals that
 * rows start. The frame, the tabs and the lists are built once, then the record is requested. Rows
 * of both lists read the same record object, so each answer is merged into it in place and a
 * refresh is enough to show the change. Only one list is on the screen at a time, while both are
 * laid out, refreshed and finally disposed of.
 */
#include "ui/shop/cue/CueShopScreen.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <vector>

#include "App.h"
#include "Log.h"
#include "data/remote/PurchaseKey.h"
#include "data/remote/ServerDataController.h"
#include "global/Config.h"
#include "lang/LanguageManager.h"
#include "platform/controls/Button.h"
#include "platform/controls/List.h"
#include "ui/UITheme.h"
#include "ui/component/UIImages.h"
#include "ui/popups/PopupController.h"
#include "ui/shop/cue/CueItemRenderer.h"
#include "ui/shop/cue/CueShopRow.h"
#include "ui/shop/cue/CuesInformationPopup.h"

namespace {
std::shared_ptr<ServerDataController> api() { return App::hasInstance() ? App::_I_().api : nullptr; }

// Codes 12 and 40 give "12,40"; an error without codes gives its id instead, so the log line
// always has something to search for.
std::string codesOf(const ServerError& e) {
    std::string out;
    for (auto c : e.errorCodes) out += (out.empty() ? "" : ",") + std::to_string(c);
    return out.empty() ? std::to_string(e.id) : out;
}
} // namespace

CueShopScreen::CueShopScreen() : ShopScreen(OwnWidget::None) {
    setName("CueShopScreen");
    addToHistory = true;
}

void CueShopScreen::initialize() {
    // A repeated call must not add a second set of tabs and lists. The frame comes before build
    // because build adds its parts to content().
    if (built_ || isDisposed()) return;
    built_ = true;
    addToHistory = true;
    buildFrame();
    build();
    load();
}

std::shared_ptr<platform::List> CueShopScreen::makeList(bool premium) {
    auto list = platform::List::create();
    list->setName(premium ? "premiumList" : "standardList");
    list->setSelectable(false);
    list->setListLayout(platform::ListLayout::Vertical);
    list->setItemSize(CueShopRow::WIDTH, CueShopRow::HEIGHT);
    list->setGap(LIST_GAP);
    list->setPadding(LIST_GAP);
    list->setWidth(CueShopRow::WIDTH + 2 * LIST_GAP);
    list->setHeight(LIST_HEIGHT);
    list->setScrollsHorizontally(false);
    // Needs the screen to be owned by a shared pointer already, so lists cannot be made in the
    // constructor. The pointer is weak because the screen owns the list and the list owns the
    // factory that captures it; a strong one would close a circle and keep all of them alive.
    std::weak_ptr<ICuesDeals> deals = std::static_pointer_cast<CueShopScreen>(shared_from_this());
    const auto kind = premium ? CueItemRenderer::premium() : CueItemRenderer::standard();
    // Renderers keep this pointer for good. Replacing record_ with a new object would leave them
    // reading the old one, so it may only be changed in place.
    std::shared_ptr<const UserCueDataModel> record = record_;
    list->setItemRendererFactory([kind, deals, record] { return CueItemRenderer::create(kind, deals, record); });
    std::vector<std::any> items;
    if (App::_I_().config) {
        // Null entries are skipped, so a list can have fewer rows than the catalogue has entries.
        for (const auto& c : premium ? App::_I_().config->premCues : App::_I_().config->standCues)
            if (c) items.emplace_back(c);
    }
    list->setItems(std::move(items));
    return list;
}

void CueShopScreen::build() {
    const auto& s = App::_I_().languages->STRINGS();
    auto tab = [](const std::string& label, const char* name) {
        auto b = MySkinnedButton::create();
        b->setName(name);
        b->setSkin(platform::ButtonState::Up, UIImages::plate("cue-status-frame", 10, TAB_HEIGHT));
        b->setLabel(label);
        b->setPaddings(TAB_INSET, TAB_INSET);
        b->setHeight(TAB_HEIGHT);
        return b;
    };
    standardTab_ = tab(s.standard, "standardTab");
    premiumTab_ = tab(s.premium, "premiumTab");
    content()->addChild(standardTab_);
    content()->addChild(premiumTab_);
    // The tab and help listeners capture the bare screen pointer, which is why dispose removes
    // them by their handles.
    standardTap_ = standardTab_->addEventListener(platform::Button::TRIGGERED,
                                                  [this](platform::Event&) { showTab(false); });
    premiumTap_ = premiumTab_->addEventListener(platform::Button::TRIGGERED,
                                                [this](platform::Event&) { showTab(true); });

    help_ = MyTextureButton::fromName("question");
    help_->setName("help");
    helpTap_ = help_->addEventListener(platform::Button::TRIGGERED, [this](platform::Event&) {
        if (isDisposed()) return;
        // Inside the screen (in its scaled content, in design units), so the help goes away with it.
        if (auto popups = PopupController::instance())
            popups->showPopupAt(PopupClass::of<CuesInformationPopup>(), content());
    });
    content()->addChild(help_);

    standardList_ = makeList(false);
    premiumList_ = makeList(true);
    content()->addChild(standardList_);
    // showTab does nothing when asked for the list already shown. Starting from the opposite value
    // makes the first call go through, so the tabs get their look and everything is laid out.
    premiumShown_ = true;
    showTab(false);
}

void CueShopScreen::styleTab(MySkinnedButton& t, bool active) {
    // The tab of the list shown is the disabled one, and looks it.
    t.setEnabled(!active);
    const auto& format = active ? UITheme::TEXT_FORMAT_30_YELLOW : UITheme::TEXT_FORMAT_30;
    // Both states get the format, since the tab of the list shown is disabled and would otherwise
    // lose its highlighted label.
    t.setLabelFormat(platform::ButtonState::Up, format);
    t.setLabelFormat(platform::ButtonState::Disabled, format);
    if (auto skin = std::dynamic_pointer_cast<platform::Image>(t.skin(platform::ButtonState::Up)))
        skin->setTint(active ? ACTIVE_TAB_TINT : 0xFFFFFF);
    t.invalidate();
}

void CueShopScreen::showTab(bool premium) {
    // The test for the list also covers calls made before build, when there is nothing to swap.
    if (premium == premiumShown_ || !standardList_) return;
    premiumShown_ = premium;
    auto& in = premium ? premiumList_ : standardList_;
    auto& out = premium ? standardList_ : premiumList_;
    // The other list stays built, with its scroll position.
    if (out->parent() == content().get()) content()->removeChild(out.get());
    if (in->parent() != content().get()) content()->addChild(in);
    styleTab(*standardTab_, !premium);
    styleTab(*premiumTab_, premium);
    layout();
}

void CueShopScreen::onStageResize(const platform::Event*) {
    if (!built_ || isDisposed()) return;
    // The frame goes first because layout starts from the bottom of the top bar.
    layoutFrame();
    layout();
}

void CueShopScreen::placeList(platform::List& list) {
    const float W = designWidth();
    const float listW = CueShopRow::WIDTH + 2 * LIST_GAP;
    const float top = standardTab_->y() + TAB_HEIGHT + SPACING;
    // Three rows need 3 * 108 + 2 * 13 + 2 * 13 = 376, so the list starts floor((550 - 376) / 2) =
    // 87 below its top. Six need 739, are cut to 550 and scroll. Zero is handled apart because the
    // unsigned n - 1 would wrap.
    const std::size_t n = list.itemCount();
    // Rows that do not fill the height stand centred in it.
    const float rows = n ? static_cast<float>(n) * CueShopRow::HEIGHT + static_cast<float>(n - 1) * LIST_GAP + 2 * LIST_GAP
                         : 0;
    const float h = std::min(LIST_HEIGHT, rows);
    // An empty list still gets a height of 1, never 0.
    list.setHeight(std::max(h, 1.f));
    list.setPosition(std::floor((W - listW) / 2), top + std::floor((LIST_HEIGHT - h) / 2));
}

void CueShopScreen::layout() {
    if (!standardTab_ || !content()) return;
    const bool rtl = rightToLeft();
    const float W = designWidth();
    const float listW = CueShopRow::WIDTH + 2 * LIST_GAP;
    const float listX = std::floor((W - listW) / 2);
    const float top = topBarBottom() + SPACING;
    // The label decides a tab's width, so tabs and help are validated before their sizes are read.
    standardTab_->validate();
    premiumTab_->validate();
    help_->validate();
    const float sw = standardTab_->width(), pw = premiumTab_->width();
    // The tabs over the list's leading end, the standard one first.
    if (!rtl) {
        standardTab_->setPosition(listX + LIST_GAP, top);
        premiumTab_->setPosition(listX + LIST_GAP + sw + SPACING, top);
        help_->setPosition(listX + listW - LIST_GAP - help_->width(), top + std::floor((TAB_HEIGHT - help_->height()) / 2));
    } else {
        standardTab_->setPosition(listX + listW - LIST_GAP - sw, top);
        // Measured from the standard tab's new x, so that tab must be placed first.
        premiumTab_->setPosition(standardTab_->x() - SPACING - pw, top);
        help_->setPosition(listX + LIST_GAP, top + std::floor((TAB_HEIGHT - help_->height()) / 2));
    }
    // Both lists take their top from the standard tab's y, so they follow the tabs. The hidden one
    // is placed too and is ready when its tab is pressed.
    placeList(*standardList_);
    placeList(*premiumList_);
}

void CueShopScreen::updateData() {
    if (isDisposed()) return;
    ShopScreen::updateData();
    // The hidden list is refreshed as well, since showTab swaps lists without redrawing their
    // rows.
    if (standardList_) standardList_->refreshRenderers();
    if (premiumList_) premiumList_->refreshRenderers();
}

void CueShopScreen::applyCues(const nlohmann::json& d) { record_->updateFromVO(d); }

void CueShopScreen::load() {
    auto server = api();
    // Without a server the screen stays usable, with rows drawn from the record as it is.
    if (!server) return;
    ShopRequest r;
    std::weak_ptr<ServerDataController> weakApi = server;
    r.send = [weakApi](ShopRequest::OnData ok, ShopRequest::OnFail fail) {
        if (auto a = weakApi.lock()) a->getCues(std::move(ok), std::move(fail));
    };
    r.applied = [this](const nlohmann::json& d) { applyCues(d); };
    // A retry starts over with a new request; reading the cues needs no key to tie the attempts
    // together.
    r.retry = [this] { load(); };
    // Any other failure only leaves the rows as the record stands.
    r.otherFailure = [](const ServerError& e) { Log::e("the player's cues did not load: " + codesOf(e)); };
    sendRequest(std::move(r));
}

void CueShopScreen::sendDeal(std::function<void(ShopRequest::OnData, ShopRequest::OnFail)> send,
                             SuccessCallback successCallback) {
    ShopRequest r;
    r.send = std::move(send);
    r.applied = [this, successCallback](const nlohmann::json& d) {
        // The callback takes off the action that was pressed. It has to run before the merge:
        // after a redraw for the new state it would remove the new action instead.
        if (successCallback) successCallback();
        applyCues(d);
    };
    // No retry given: a network failure's retry sends the same request (the same key) at once.
    sendRequest(std::move(r));
}

void CueShopScreen::buy(int id, SuccessCallback successCallback) {
    if (isDisposed()) return;
    // The request holds the server weakly. If that is gone by the time of sending, nothing is sent
    // and neither callback runs.
    std::weak_ptr<ServerDataController> weakApi = api();
    // The frame makes one key for this press of buy and keeps it for every retry, each asked again.
    confirmedPurchase(
        [weakApi, id](const std::string& purchaseKey, ShopRequest::OnData ok, ShopRequest::OnFail fail) {
            if (auto a = weakApi.lock()) a->buyCue(id, std::move(ok), std::move(fail), purchaseKey);
        },
        [this, successCallback](const nlohmann::json& d) {
            if (successCallback) successCallback();
            applyCues(d);
        });
}

void CueShopScreen::recharge(int id, SuccessCallback successCallback) {
    if (isDisposed()) return;
    std::weak_ptr<ServerDataController> weakApi = api();
    // A recharge spends energy: it carries a key of its own, kept for its retry.
    const std::string key = PurchaseKey::make();
    sendDeal(
        [weakApi, id, key](ShopRequest::OnData ok, ShopRequest::OnFail fail) {
            if (auto a = weakApi.lock()) a->rechargeCue(id, std::move(ok), std::move(fail), key);
        },
        std::move(successCallback));
}

void CueShopScreen::equip(int id, SuccessCallback successCallback) {
    if (isDisposed()) return;
    std::weak_ptr<ServerDataController> weakApi = api();
    // Carries no key, unlike the other two deals: sending it twice names the same cue both times.
    sendDeal(
        [weakApi, id](ShopRequest::OnData ok, ShopRequest::OnFail fail) {
            if (auto a = weakApi.lock()) a->equipCue(id, std::move(ok), std::move(fail));
        },
        std::move(successCallback));
}

void CueShopScreen::dispose() {
    if (isDisposed()) return;
    if (standardTab_ && standardTap_) standardTab_->removeEventListener(standardTap_);
    if (premiumTab_ && premiumTap_) premiumTab_->removeEventListener(premiumTap_);
    if (help_ && helpTap_) help_->removeEventListener(helpTap_);
    // Zero stands for no listener, the value the handles start with.
    standardTap_ = premiumTap_ = helpTap_ = 0;
    // The list out of view is not a child; it goes with the screen too.
    for (auto& list : {standardList_, premiumList_})
        if (list && !list->parent()) list->dispose();
    // Comes last, after the listeners and the hidden list have been dealt with; the list in view
    // is left to it as a child of the content.
    ShopScreen::dispose();
}
