#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "ui/shop/EnergyContainer.h"
#include "ui/shop/ShopScreen.h"

// Sells the configuration's energy packs for gold. Not kept in history: a
// screen opened from here goes back to the one below this shop.
class EnergyShopScreen : public ShopScreen {
public:
    static constexpr float GRID_Y = 132;

    EnergyShopScreen();

    void initialize() override;
    void onStageResize(const platform::Event* resize = nullptr) override;

    // A press of a card's buy button: a purchase of its own, with a new key.
    void buy(std::uint32_t packId);
    const std::shared_ptr<EnergyContainer>& grid() const { return grid_; }

private:
    std::shared_ptr<EnergyContainer> grid_;
};
