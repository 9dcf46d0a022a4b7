/*
 * Shows the configured energy packs in one grid below the shared shop frame and turns a card press
 * into a confirmed purchase, which reaches the server API under the key made for it.
 */
#include "ui/shop/EnergyShopScreen.h"

#include <cmath>

#include "App.h"
#include "data/remote/ServerDataController.h"
#include "global/Config.h"

EnergyShopScreen::EnergyShopScreen() : ShopScreen(OwnWidget::Energy) { setName("EnergyShopScreen"); }

void EnergyShopScreen::initialize() {
    addToHistory = false;
    buildFrame();
    std::weak_ptr<bool> life = lifeToken();
    // The callback holds a bare this, so the life token is tested before the screen is touched.
    grid_ = std::make_shared<EnergyContainer>([this, life](std::uint32_t id) {
        if (!life.expired()) buy(id);
    });
    content()->addChild(grid_);
    const auto& config = App::_I_().config;
    if (config) grid_->updateData(config->energyPacks);
}

void EnergyShopScreen::onStageResize(const platform::Event*) {
    if (isDisposed()) return;
    layoutFrame();
    grid_->setPosition(std::floor((designWidth() - EnergyContainer::WIDTH) / 2), GRID_Y);
}

void EnergyShopScreen::buy(std::uint32_t packId) {
    confirmedPurchase([packId](const std::string& key, ShopRequest::OnData onData, ShopRequest::OnFail onFail) {
        // With no API the failure callback must still run, because sendRequest takes its loading
        // indicator down only when an answer arrives.
        if (auto api = App::_I_().api)
            api->buyEnergyPack(static_cast<int>(packId), std::move(onData), std::move(onFail), key);
        else
            onFail(ServerError());
    });
}
