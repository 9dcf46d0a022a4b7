#pragma once
#include <cstdint>
#include <memory>

#include "platform/controls/List.h"
#include "ui/component/LoadingIndicator.h"
#include "ui/shop/ShopScreen.h"

// The friend-limit shop: one row of the configuration's friend-slot packs
// (its first pack never offered), each bought at once through the friends
// service, which sends the purchase, shows its retry dialog or error and
// records the new current pack. The screen only shows its indicator while a
// purchase is out and redraws the cards after a success. Kept in history.
class FriendSlotsShopScreen : public ShopScreen {
public:
    static constexpr float INSET = 7, GAP = 10;

    FriendSlotsShopScreen();

    void initialize() override;
    void onStageResize(const platform::Event* resize = nullptr) override;
    void dispose() override;

    // The cards' purchase action.
    void purchase(std::uint32_t packId);

    const std::shared_ptr<platform::List>& list() const { return list_; }
    // The indicator of the purchase under way, or null.
    const std::shared_ptr<LoadingIndicator>& purchaseIndicator() const { return loading_; }

private:
    void onSuccess();
    void onFailed();
    void removeLoading();

    std::shared_ptr<platform::List> list_;
    std::shared_ptr<LoadingIndicator> loading_;
    std::shared_ptr<bool> life_ = std::make_shared<bool>(true);
};
