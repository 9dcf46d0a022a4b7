#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/controls/List.h"
#include "ui/shop/ShopScreen.h"
#include "ui/shop/avatar/IAvatarsDiels.h"

// The avatar shop: every avatar of the catalogue as a card in a grid of five
// columns, bought for gold after a confirmation or made the player's own at
// once. The owned list is the screen's, loaded once when it is built and
// replaced whole by every answer that carries "al". Answers go into the
// player's record alone (never the user context's popups or countdown).
// Kept in history.
class AvatarShopScreen : public ShopScreen, public IAvatarsDiels {
public:
    static constexpr int COLUMNS = 5;
    static constexpr float GAP = 10, GRID_HEIGHT = 586, INSET_BELOW = 13;

    AvatarShopScreen();

    void initialize() override;
    void onStageResize(const platform::Event* resize = nullptr) override;
    // The widgets, then every card against the owned list and the record.
    void updateData() override;

    void buy(std::uint32_t id, std::function<void()> successCallback) override;
    void equip(std::uint32_t id, std::function<void()> successCallback) override;

    // The ids of "al" (a value that is not a list reads as absent, an entry
    // that is not an id is skipped); none when the key is absent.
    static std::optional<std::vector<std::uint32_t>> ownedFrom(const nlohmann::json& d);

    const std::shared_ptr<platform::List>& grid() const { return grid_; }
    const std::vector<std::uint32_t>& avatarsOwned() const { return *owned_; }
    // The width of the five columns.
    static float gridWidth();

private:
    std::shared_ptr<AvatarShopScreen> selfPtr();
    void load();
    void takeOwned(const nlohmann::json& d);

    std::shared_ptr<std::vector<std::uint32_t>> owned_ = std::make_shared<std::vector<std::uint32_t>>();
    std::shared_ptr<platform::List> grid_;
};
