#include "App.h"
#include "data/remote/ServerError.h"
#include "ui/screen/ScreenController.h"
#include "ui/shop/MainShopScreen.h"
#include "ui/shop/ShopDemo.h"
#include "ui/shop/ShopErrorCodes.h"
#include "ui/shop/ShopScreen.h"

namespace {
std::shared_ptr<ShopScreen> openHub() {
    auto screens = ScreenController::instance();
    if (!screens) return nullptr;
    screens->open<MainShopScreen>();
    return std::dynamic_pointer_cast<ShopScreen>(screens->getCurrentScreen());
}
} // namespace

void registerShopFrameDemoSteps() {
    ShopDemo::addStep("hub", [](ShopDemo&) { openHub(); });
    ShopDemo::addStep("confirm", [](ShopDemo&) {
        if (auto hub = openHub()) hub->confirmPurchase([] {});
    });
    ShopDemo::addStep("error", [](ShopDemo&) {
        openHub();
        nlohmann::json codes = nlohmann::json::array({{{"id", ShopErrorCodes::NOT_ENOUGH_GOLD}}});
        ShopErrorCodes::showError(ServerError(-1, &codes));
    });
}
