/*
 * Registers the demo steps for the hub, the energy shop, a purchase confirmation and a refused
 * purchase. The energy steps write their packs into the app's configuration before they open the
 * screen, because its initialize reads the packs from there. The last two then drive the opened
 * screen directly, as a press would.
 */
#include <memory>

#include "App.h"
#include "data/remote/ServerDataController.h"
#include "data/model/EnergyDataModel.h"
#include "data/remote/ServerError.h"
#include "global/Config.h"
#include "ui/screen/ScreenController.h"
#include "ui/shop/EnergyShopScreen.h"
#include "ui/shop/MainShopScreen.h"
#include "ui/shop/ShopDemo.h"
#include "ui/shop/ShopErrorCodes.h"
#include "ui/shop/ShopScreen.h"

namespace {
// Opens the screen by its class and returns the one now current. The result is null without a
// controller or when the current screen is of another class, so callers test it before use.
template <class T>
std::shared_ptr<T> openShop() {
    auto screens = ScreenController::instance();
    if (!screens) return nullptr;
    screens->open<T>();
    return std::dynamic_pointer_cast<T>(screens->getCurrentScreen());
}

// Five packs: a full row and one card centred under it, the fourth the top seller.
void seedEnergyPacks() {
    auto& config = App::_I_().config;
    if (!config) return;
    // Cleared first, so a step shown after another one does not add the packs a second time.
    config->energyPacks.clear();
    const int packs[][2] = {{5, 50}, {12, 100}, {30, 220}, {70, 450}, {160, 900}};
    // Ids count from 1 in table order, so buy(2) asks for the pack of 12 at price 100.
    std::uint32_t id = 1;
    for (const auto& [profit, price] : packs) {
        auto p = std::make_shared<EnergyDataModel>();
        p->id = id++;
        p->profit = profit;
        p->price = price;
        config->energyPacks.push_back(p);
    }
}
} // namespace

void registerShopFrameDemoSteps() {
    ShopDemo::addStep("hub", [](ShopDemo&) { openShop<MainShopScreen>(); });
    ShopDemo::addStep("energy", [](ShopDemo&) {
        seedEnergyPacks();
        openShop<EnergyShopScreen>();
    });
    // The purchase confirmation of a pack's buy button.
    ShopDemo::addStep("confirm", [](ShopDemo&) {
        seedEnergyPacks();
        if (auto shop = openShop<EnergyShopScreen>()) shop->buy(2);
    });
    // A purchase the back end refuses for want of gold.
    ShopDemo::addStep("error", [](ShopDemo& demo) {
        seedEnergyPacks();
        // The refusal is set before the request goes out, since the back end looks the path up
        // when the form is posted.
        demo.answerErrors("/buyEnergy", {ShopErrorCodes::NOT_ENOUGH_GOLD});
        auto shop = openShop<EnergyShopScreen>();
        if (!shop) return;
        ShopRequest r;
        // The request goes straight to sendRequest with a fixed key, so the error appears without
        // a confirmation to answer first.
        r.send = [](ShopRequest::OnData onData, ShopRequest::OnFail onFail) {
            App::_I_().api->buyEnergyPack(4, std::move(onData), std::move(onFail), "demo0000000000000000");
        };
        r.purchaseSound = true;
        shop->sendRequest(std::move(r));
    });
}
