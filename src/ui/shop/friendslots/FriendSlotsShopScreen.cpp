/*
 * Lists the friend-slot packs in a horizontal row and runs their purchases. initialize builds the
 * list once, and onStageResize sizes and places it. A card's press reaches purchase, which shows
 * an indicator and asks FriendsManager to buy; the reply ends in onSuccess or onFailed, and both
 * take the indicator away. The callbacks hold a weak reference to life_, which dispose drops, so a
 * late reply does not touch a screen that is gone.
 */
#include "ui/shop/friendslots/FriendSlotsShopScreen.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "App.h"
#include "Log.h"
#include "engine/friends/FriendsManager.h"
#include "global/Config.h"
#include "ui/popups/PopupController.h"
#include "ui/shop/friendslots/FriendSlotLayout.h"
#include "ui/shop/friendslots/FriendSlotsItemRenderer.h"

FriendSlotsShopScreen::FriendSlotsShopScreen() : ShopScreen(OwnWidget::None) { setName("FriendSlotsShopScreen"); }

void FriendSlotsShopScreen::initialize() {
    addToHistory = true;
    buildFrame();
    list_ = platform::List::create();
    list_->setName("friendSlotsList");
    list_->setSelectable(false);
    list_->setListLayout(platform::ListLayout::Horizontal);
    list_->setItemSize(FriendSlotLayout::WIDTH, FriendSlotLayout::HEIGHT);
    list_->setGap(GAP);
    list_->setPadding(INSET);
    list_->setScrollsVertically(false);
    std::weak_ptr<bool> life = life_;
    // Both the factory and the purchase action may be kept by other objects for longer than the
    // screen lives. Each card's action therefore tests life before it uses this.
    list_->setItemRendererFactory([this, life] {
        return FriendSlotsItemRenderer::create([this, life](std::uint32_t packId) {
            if (!life.expired()) purchase(packId);
        });
    });
    // The first pack of the configuration is never offered.
    std::vector<std::any> items;
    if (App::hasInstance() && App::_I_().config) {
        const auto& packs = App::_I_().config->friendSlots;
        // Starting at 1 skips the first pack and also copes with an empty catalogue, where the
        // loop never runs. Null entries are left out.
        for (std::size_t i = 1; i < packs.size(); ++i)
            if (packs[i]) items.emplace_back(packs[i]);
    }
    list_->setItems(std::move(items));
    content()->addChild(list_);
}

void FriendSlotsShopScreen::onStageResize(const platform::Event*) {
    layoutFrame();
    if (!list_) return;
    const float n = static_cast<float>(list_->itemCount());
    // Four cards need 4 * 205 + 3 * 10 + 2 * 7 = 864. An empty list is handled apart, since n - 1
    // would otherwise count a negative gap.
    const float row = n > 0 ? n * FriendSlotLayout::WIDTH + (n - 1) * GAP + 2 * INSET : 0;
    // A row wider than the screen scrolls.
    const float w = std::min(row, designWidth());
    const float h = FriendSlotLayout::HEIGHT + 2 * INSET;
    // Keeps the width at 1 or more even for an empty list.
    list_->setWidth(std::max(w, 1.f));
    list_->setHeight(h);
    const float top = topBarBottom();
    // The list is centred in the space under the top bar. With the bar ending at 100 and a design
    // height of 640, the list's 304 leaves 236, so it stands at 218. On a screen too low for it,
    // it starts right at the bar.
    const float room = std::max(0.f, designHeight() - top - h);
    const float left = std::floor((designWidth() - w) / 2);
    // Right to left the row reads from its right edge; each card turns back.
    const bool rtl = rightToLeft();
    list_->setScaleX(rtl ? -1.f : 1.f);
    // With a scale of -1 the list extends to the left of its position, so it is placed by its
    // right edge to cover the same area.
    list_->setPosition(rtl ? left + w : left, std::floor(top + room / 2));
}

void FriendSlotsShopScreen::purchase(std::uint32_t packId) {
    if (isDisposed()) return;
    Log::d("friend slots shop: buy", packId);
    auto friends = FriendsManager::instance();
    if (!friends) return;
    // Clears the indicator of an earlier purchase before loading_ is overwritten; otherwise
    // nothing would remember it and it could not be removed.
    removeLoading();
    // Set before the request goes out, so that even a reply delivered during buyFriendPack finds
    // an indicator to remove.
    loading_ = LoadingIndicator::create(true);
    if (auto popups = PopupController::instance()) popups->showLoadingIndicator(loading_);
    std::weak_ptr<bool> life = life_;
    friends->buyFriendPack(
        static_cast<std::int32_t>(packId),
        [this, life] {
            if (!life.expired()) onSuccess();
        },
        [this, life](const ServerError&) {
            if (!life.expired()) onFailed();
        });
}

void FriendSlotsShopScreen::onSuccess() {
    if (isDisposed()) return;
    removeLoading();
    refreshWidgets();
    // A new current pack changes what the other cards may offer, so the renderers are refreshed as
    // well as the bought pack's own.
    if (list_) list_->refreshRenderers();
}

void FriendSlotsShopScreen::onFailed() {
    if (isDisposed()) return;
    removeLoading();
}

void FriendSlotsShopScreen::removeLoading() {
    auto mine = std::move(loading_);
    loading_ = nullptr;
    if (!mine) return;
    auto popups = PopupController::instance();
    // Removes the indicator only if it is still the one on show; one put up by someone else stays.
    if (popups && popups->loading() == mine) popups->removeLoading();
}

void FriendSlotsShopScreen::dispose() {
    removeLoading();
    // From here the weak references in the list's and the service's callbacks are expired, so they
    // return without doing anything.
    life_.reset();
    ShopScreen::dispose();
}
