#include "ui/shop/chat/ChatsShopScreen.h"

#include <algorithm>
#include <any>
#include <cmath>

#include "App.h"
#include "Log.h"
#include "data/model/ChatPackDataModel.h"
#include "data/model/JsonReader.h"
#include "data/remote/PurchaseKey.h"
#include "data/remote/ServerDataController.h"
#include "global/Config.h"
#include "ui/shop/chat/ChatItemRenderer.h"
#include "ui/shop/chat/ChatPackComponent.h"

ChatsShopScreen::ChatsShopScreen() : ShopScreen(OwnWidget::None) { setName("ChatsShopScreen"); }

void ChatsShopScreen::initialize() {
    addToHistory = true;
    buildFrame();

    list_ = platform::List::create();
    list_->setName("chatPacks");
    list_->setListLayout(platform::ListLayout::Horizontal);
    list_->setItemSize(ChatPackComponent::WIDTH, ChatPackComponent::HEIGHT);
    list_->setGap(GAP);
    list_->setPadding(GAP);
    // The cards stay as the list's selection never changes them.
    list_->setSelectable(false);
    std::weak_ptr<bool> life = alive_;
    auto buy = [this, life](std::uint32_t packId) {
        if (!life.expired() && !isDisposed()) buyChatPack(packId);
    };
    std::shared_ptr<const std::vector<std::int32_t>> owned = owned_;
    list_->setItemRendererFactory([owned, buy] { return ChatItemRenderer::create(owned, buy); });
    std::vector<std::any> packs;
    if (App::_I_().config)
        for (const auto& pack : App::_I_().config->chatPacks)
            if (pack) packs.emplace_back(pack);
    list_->setItems(std::move(packs));
    content()->addChild(list_);

    getChats();
}

void ChatsShopScreen::onStageResize(const platform::Event*) {
    if (isDisposed()) return;
    layoutFrame();
    layoutList();
}

void ChatsShopScreen::layoutList() {
    if (!list_) return;
    const float W = designWidth();
    const std::size_t n = list_->itemCount();
    const float cards = n ? static_cast<float>(n) * ChatPackComponent::WIDTH + static_cast<float>(n + 1) * GAP : 0;
    // Cards that fit stand centred; more scroll sideways over the whole width.
    const float w = std::min(W, cards);
    list_->setSize(w, ChatPackComponent::HEIGHT + 2 * GAP);
    list_->setPosition(std::floor((W - w) / 2), LIST_TOP);
    list_->validate();
}

void ChatsShopScreen::updateData() {
    if (isDisposed()) return;
    ShopScreen::updateData();
    if (list_) {
        list_->refreshRenderers();
        list_->validate();
    }
}

void ChatsShopScreen::pullChatbubbles(const nlohmann::json& answer) {
    JsonReader::replaceInt32List(answer, "ch", *owned_);
}

void ChatsShopScreen::getChats() {
    if (isDisposed()) return;
    std::weak_ptr<bool> life = alive_;
    ShopRequest r;
    r.send = [](ShopRequest::OnData ok, ShopRequest::OnFail fail) {
        App::_I_().api->getChats(std::move(ok), std::move(fail));
    };
    r.applied = [this, life](const nlohmann::json& d) {
        if (!life.expired()) pullChatbubbles(d);
    };
    r.retry = [this, life] {
        if (!life.expired()) getChats();
    };
    // The cards go on offering every pack; the player may still buy.
    r.otherFailure = [](const ServerError& e) { Log::ee("shop: the owned chats were not loaded: $$", e.toString()); };
    sendRequest(std::move(r));
}

void ChatsShopScreen::buyChatPack(std::uint32_t packId) {
    if (isDisposed()) return;
    const std::string key = PurchaseKey::make();
    std::weak_ptr<bool> life = alive_;
    confirmPurchase([this, life, packId, key] {
        if (!life.expired()) sendPurchase(packId, key);
    });
}

void ChatsShopScreen::sendPurchase(std::uint32_t packId, const std::string& purchaseKey) {
    if (isDisposed()) return;
    std::weak_ptr<bool> life = alive_;
    ShopRequest r;
    r.send = [packId, purchaseKey](ShopRequest::OnData ok, ShopRequest::OnFail fail) {
        App::_I_().api->buyChatPack(static_cast<int>(packId), std::move(ok), std::move(fail), purchaseKey);
    };
    r.purchaseSound = true;
    r.applied = [this, life](const nlohmann::json& d) {
        if (!life.expired()) pullChatbubbles(d);
    };
    // Asked again before it goes out again, with the same key: a purchase the
    // back end made before the answer was lost is not made twice.
    r.retry = [this, life, packId, purchaseKey] {
        if (life.expired()) return;
        confirmPurchase([this, life, packId, purchaseKey] {
            if (!life.expired()) sendPurchase(packId, purchaseKey);
        });
    };
    // The retry dialog stays up until its OK, which leads back to the
    // confirmation, where the player can give up the purchase.
    r.cancelQuits = false;
    sendRequest(std::move(r));
}
