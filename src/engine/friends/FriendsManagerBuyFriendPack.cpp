// The friend-slot purchase of the friends service, paid with gold.
#include "App.h"
#include "data/model/JsonReader.h"
#include "data/remote/PurchaseKey.h"
#include "data/remote/ServerDataController.h"
#include "data/remote/ServerUtils.h"
#include "data/user/UserDataContext.h"
#include "engine/friends/FriendsManager.h"
#include "global/Config.h"

void FriendsManager::buyFriendPack(std::int32_t packId, Done done, PackFailed failed, std::string purchaseKey) {
    auto& api = App::_I_().api;
    if (!api) return;
    // A new purchase gets its key here; the retry sends the same one, so a
    // purchase whose answer was lost is not charged twice.
    if (purchaseKey.empty()) purchaseKey = PurchaseKey::make();
    std::weak_ptr<const void> life = watch();
    std::weak_ptr<FriendsManager> weak = weak_from_this();
    api->buyFriendSlot(
        packId,
        [life, weak, done](const nlohmann::json& d) {
            auto self = weak.lock();
            if (!self || !platform::LifeToken::alive(life)) return;
            if (auto& user = App::_I_().user) user->updateFromVO(d);
            // The pack changes only when the answer names one; either way the
            // purchase is over, so the caller hears of it (and takes its
            // indicator down).
            std::uint32_t pack = 0;
            if (d.is_object() && JsonReader::hasValue(d, "frsp") && JsonReader::read(d, "frsp", pack)) {
                auto& config = App::_I_().config;
                self->friendsList->currentSlotPack = config ? config->getFriendSlotById(pack) : nullptr;
            }
            if (done) done();
        },
        [life, weak, packId, done, failed, purchaseKey](const ServerError& e) {
            auto self = weak.lock();
            if (!self || !platform::LifeToken::alive(life)) return;
            if (ServerUtils::isNetworkError(e)) {
                ServerUtils::handleNetworkError(
                    e,
                    [life, weak, packId, done, failed, purchaseKey] {
                        auto s = weak.lock();
                        if (s && platform::LifeToken::alive(life)) s->buyFriendPack(packId, done, failed, purchaseKey);
                    },
                    [] { App::_I_().exitAlert(); });
            } else if (self->host_) {
                self->host_->showShopError(e);
            }
            if (failed) failed(e);
        },
        purchaseKey);
}
