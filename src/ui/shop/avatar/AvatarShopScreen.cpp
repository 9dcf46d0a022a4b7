/*
 * Shows the avatar catalogue as a scrolling grid and runs its load, buy and equip requests through
 * ShopScreen. The screen and its tiles share one owned list: an answer is written into the vector
 * behind owned_, and the updateData that follows redraws the cards from it. Cards reach buy and
 * equip through a weak interface pointer. initialize has to build the frame before the grid, since
 * the grid is added to content().
 */
#include "ui/shop/avatar/AvatarShopScreen.h"

#include <algorithm>
#include <cmath>

#include "App.h"
#include "Log.h"
#include "data/model/JsonReader.h"
#include "data/remote/ServerDataController.h"
#include "global/Config.h"
#include "ui/shop/avatar/AvatarComponent.h"
#include "ui/shop/avatar/AvatarItemRenderer.h"

namespace {
// The grid leaves INSET_BELOW under its last row when it scrolls.
class AvatarGrid : public platform::List {
protected:
    // An empty grid stays at 0, so the inset alone never counts as content.
    float contentHeight() override {
        const float rows = platform::List::contentHeight();
        return rows > 0 ? rows + AvatarShopScreen::INSET_BELOW : 0;
    }
};

std::shared_ptr<ServerDataController> api() {
    return App::hasInstance() ? App::_I_().api : nullptr;
}
} // namespace

AvatarShopScreen::AvatarShopScreen() : ShopScreen(OwnWidget::None) { setName("AvatarShopScreen"); }

std::shared_ptr<AvatarShopScreen> AvatarShopScreen::selfPtr() {
    return std::static_pointer_cast<AvatarShopScreen>(shared_from_this());
}

// Five cards of 180 and four gaps of 10 make 940.
float AvatarShopScreen::gridWidth() { return COLUMNS * AvatarComponent::WIDTH + (COLUMNS - 1) * GAP; }

// nullopt means that the answer says nothing about ownership, which callers must keep apart from
// an empty list.
std::optional<std::vector<std::uint32_t>> AvatarShopScreen::ownedFrom(const nlohmann::json& d) {
    std::vector<std::int32_t> ids;
    if (!JsonReader::replaceInt32List(d, "al", ids)) return std::nullopt;
    // The catalogue's ids are unsigned.
    return std::vector<std::uint32_t>(ids.begin(), ids.end());
}

void AvatarShopScreen::initialize() {
    addToHistory = true;
    buildFrame();
    grid_ = std::make_shared<AvatarGrid>();
    grid_->setName("avatarGrid");
    grid_->setSelectable(false);
    grid_->setListLayout(platform::ListLayout::Tiled);
    grid_->setColumnCount(COLUMNS);
    grid_->setItemSize(AvatarComponent::WIDTH, AvatarComponent::HEIGHT);
    grid_->setGap(GAP);
    grid_->setTileGap(GAP);
    grid_->setScrollsHorizontally(false);
    grid_->setWidth(gridWidth());
    grid_->setHeight(GRID_HEIGHT);
    // Weak because the screen holds the grid and the grid holds the factory; a strong pointer here
    // would close a cycle and keep the screen alive.
    std::weak_ptr<IAvatarsDiels> deals = std::static_pointer_cast<IAvatarsDiels>(selfPtr());
    // The tiles get a read-only view of the same vector, so it must be changed in place; pointing
    // owned_ at a new vector would leave them with the old list.
    std::shared_ptr<const std::vector<std::uint32_t>> owned = owned_;
    grid_->setItemRendererFactory([deals, owned] { return AvatarItemRenderer::create(deals, owned); });
    std::vector<std::any> items;
    if (App::hasInstance() && App::_I_().config)
        for (const auto& a : App::_I_().config->avatars)
            if (a) items.emplace_back(a);
    grid_->setItems(std::move(items));
    content()->addChild(grid_);
    // Until the answer arrives the owned list is empty, and a card drawn by then counts as not
    // owned.
    load();
}

void AvatarShopScreen::onStageResize(const platform::Event*) {
    layoutFrame();
    if (!grid_) return;
    // Rows that do not fill the grid's height stand in its middle.
    const float rows = std::ceil(static_cast<float>(grid_->itemCount()) / COLUMNS);
    // Ten avatars make two rows: 2 * 265 + 10 + 13 = 553, which fits in 586. Twenty-five make five
    // rows and 1378, so the height is capped at 586 and the grid scrolls.
    const float content =
        rows > 0 ? rows * AvatarComponent::HEIGHT + (rows - 1) * GAP + INSET_BELOW : 0;
    const float h = std::min(GRID_HEIGHT, content);
    grid_->setHeight(std::max(h, 1.f));
    const float top = topBarBottom();
    const float room = std::max(0.f, designHeight() - top - GRID_HEIGHT);
    // A short grid is centred within the full GRID_HEIGHT area, which is itself centred in the
    // room below the top bar.
    const float y = std::floor(top + room / 2 + (GRID_HEIGHT - h) / 2);
    const float w = gridWidth();
    const float left = std::floor((designWidth() - w) / 2);
    // Right to left the grid reads from its right edge; each card turns back.
    const bool rtl = rightToLeft();
    // A scale of -1 draws leftwards from the position, so the grid is placed at left + w to cover
    // the same span.
    grid_->setScaleX(rtl ? -1.f : 1.f);
    grid_->setPosition(rtl ? left + w : left, y);
    // The redraw makes each card call faceReader for the direction just set.
    grid_->refreshRenderers();
}

void AvatarShopScreen::updateData() {
    if (isDisposed()) return;
    ShopScreen::updateData();
    if (grid_) grid_->refreshRenderers();
}

void AvatarShopScreen::takeOwned(const nlohmann::json& d) {
    // An answer without "al" keeps the list as it was.
    if (auto ids = ownedFrom(d)) *owned_ = std::move(*ids);
}

void AvatarShopScreen::load() {
    ShopRequest r;
    r.send = [](ShopRequest::OnData onData, ShopRequest::OnFail onFail) {
        if (auto a = api()) a->getAvatars(std::move(onData), std::move(onFail));
    };
    r.applyThroughContext = false;
    // Capturing this is enough because sendRequest runs applied only while the screen lives. It
    // runs before updateData, so the redraw already sees the new list.
    r.applied = [this](const nlohmann::json& d) { takeOwned(d); };
    sendRequest(std::move(r));
}

void AvatarShopScreen::buy(std::uint32_t id, std::function<void()> successCallback) {
    if (isDisposed()) return;
    Log::d("avatar shop: buy", id);
    std::weak_ptr<AvatarShopScreen> weak = selfPtr();
    // The confirmation and the key come from confirmedPurchase; a retry calls the send function
    // again with the same key.
    confirmedPurchase(
        [id](const std::string& purchaseKey, ShopRequest::OnData onData, ShopRequest::OnFail onFail) {
            if (auto a = api()) a->buyAvatar(static_cast<int>(id), std::move(onData), std::move(onFail), purchaseKey);
        },
        [weak, successCallback](const nlohmann::json& d) {
            // Runs before the redraw, so the pressed card drops its old action first and then gets
            // the one for its new state.
            if (successCallback) successCallback();
            if (auto s = weak.lock()) s->takeOwned(d);
        },
        false);
}

void AvatarShopScreen::equip(std::uint32_t id, std::function<void()> successCallback) {
    if (isDisposed()) return;
    Log::d("avatar shop: equip", id);
    std::weak_ptr<AvatarShopScreen> weak = selfPtr();
    ShopRequest r;
    r.send = [id](ShopRequest::OnData onData, ShopRequest::OnFail onFail) {
        if (auto a = api()) a->equipAvatar(static_cast<int>(id), std::move(onData), std::move(onFail));
    };
    r.applyThroughContext = false;
    // The user record already has the answer here, so the updateData that follows finds the new
    // current avatar even when "al" is absent.
    r.applied = [weak, successCallback](const nlohmann::json& d) {
        if (successCallback) successCallback();
        if (auto s = weak.lock()) s->takeOwned(d);
    };
    sendRequest(std::move(r));
}
