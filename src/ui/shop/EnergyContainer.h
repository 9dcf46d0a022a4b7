#pragma once
#include <memory>
#include <vector>

#include "data/model/EnergyDataModel.h"
#include "platform/display/Container.h"
#include "ui/shop/EnergyShopComponent.h"

// The energy shop's grid: rows of four cards, the last, partial row centred;
// never mirrored (the packs read left to right in every language). It reports
// the room of two full rows, whatever it holds.
class EnergyContainer : public platform::Container {
public:
    static constexpr float WIDTH = 788, HEIGHT = 568;
    static constexpr int COLUMNS = 4;
    static constexpr float STEP_X = EnergyShopComponent::WIDTH + 15, STEP_Y = EnergyShopComponent::HEIGHT + 11;
    // The card that carries the "top_selling" badge.
    static constexpr std::size_t TOP_SELLING = 3;

    explicit EnergyContainer(EnergyShopComponent::Buy onBuy);

    // Creates one card per pack, in order, and places it; called once.
    void updateData(const std::vector<std::shared_ptr<const EnergyDataModel>>& packs);

    // Where card i of n sits in the grid.
    static platform::Point cardPosition(std::size_t i, std::size_t n);

    float width() override { return WIDTH; }
    float height() override { return HEIGHT; }
    const std::vector<std::shared_ptr<EnergyShopComponent>>& cards() const { return cards_; }

private:
    EnergyShopComponent::Buy onBuy_;
    std::vector<std::shared_ptr<EnergyShopComponent>> cards_;
};
