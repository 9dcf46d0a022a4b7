#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "data/model/GoldDataModel.h"
#include "platform/billing/IBillingService.h"
#include "platform/controls/List.h"
#include "platform/events/LifeToken.h"
#include "ui/component/LoadingIndicator.h"
#include "ui/component/MyLabel.h"
#include "ui/shop/ShopScreen.h"
#include "ui/shop/gold/DiscountPanel.h"
#include "ui/shop/gold/GoldShopItemRenderer.h"

// The gold shop: packs bought with real money, priced in Toman, and the
// discount-code entry whose accepted percentage every card shows. The gold
// widget is inert here and the screen is never kept in history, so an
// applied discount is gone when the shop is opened again.
//
// A card's buy opens the device's store for the pack at the price the card
// shows; while the store is open a waiting indicator stands over the shop
// (the back key gives up and closes the order). A paid purchase's token goes
// to "/buyGold" with the applied code and the purchase key made at the
// press, which every retry of that purchase keeps.
class GoldShopScreen : public ShopScreen {
public:
    static constexpr float PANEL_GAP = 12, LINE_GAP = 4, LINE_HEIGHT = 34, LIST_GAP = 6;
    static constexpr float CARD_GAP = 7;

    GoldShopScreen();

    void initialize() override;
    void onStageResize(const platform::Event* resize = nullptr) override;
    void dispose() override;

    // Checks `code` with the back end; an empty one is refused on the red line.
    void applyDiscount(const std::string& code);
    // Drops any applied discount: the plain panel, plain cards, an empty red line.
    void clearDiscount();
    // The buy action of the cards.
    void buy(std::int32_t packId);

    // The store every gold shop uses: the desktop's loopback store at the
    // back end's address + "store/" unless one was set (tests, the demo).
    static std::shared_ptr<platform::IBillingService> billing();
    static void setBilling(std::shared_ptr<platform::IBillingService> service);

    const DiscountPanelPtr& panel() const { return panel_; }
    const std::shared_ptr<MyLabel>& errorLine() const { return errorLine_; }
    const std::shared_ptr<platform::List>& packList() const { return list_; }
    // The card of a pack among those the list shows, or null.
    GoldShopRowPtr cardOf(std::int32_t packId) const;
    // True while the store is open for a purchase.
    bool isWaitingForStore() const { return waitBack_ != 0; }
    std::shared_ptr<LoadingIndicator> checkIndicator() const { return checkIndicator_.lock(); }

private:
    struct Purchase {
        GoldDataModel pack;
        std::string code;
        std::int64_t amount = 0;
        std::string key;
    };
    void redrawCards();
    void removeCheckIndicator();
    void openStore(const Purchase& purchase);
    void storeAnswered(const Purchase& purchase, const platform::BillingResult& result);
    void closeWait(bool cancelStore);
    void credit(const Purchase& purchase, const std::string& token);
    void layout();

    DiscountPanelPtr panel_;
    std::shared_ptr<MyLabel> errorLine_;
    std::shared_ptr<platform::List> list_;
    std::weak_ptr<LoadingIndicator> checkIndicator_, waitIndicator_;
    std::uint64_t waitBack_ = 0;
    // The code whose check the applied discount came from ("" while none is).
    std::string appliedCode_;
    // Check answers and store results after a dispose find nothing to do.
    platform::LifeToken life_;
};
