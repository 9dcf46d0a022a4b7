#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "data/model/AvatarDataModel.h"
#include "ui/shop/avatar/IAvatarsDiels.h"
#include "ui/shop/avatar/ShopCard.h"

// One card of the avatar shop, 180 x 265: the picture, the price while the
// avatar is not owned, and one button whose picture and press follow the
// card's state against the owned list and the player's current avatar.
class AvatarComponent : public ShopCard {
public:
    static constexpr float WIDTH = 180, HEIGHT = 265;
    static constexpr float PICTURE_SCALE = 1.341f;
    static constexpr float PICTURE_TOP = 12, PRICE_GAP = 6, BUTTON_WIDTH = 150, BUTTON_BOTTOM = 12;

    enum class State {
        NotOwned,  // price and "buy-btn": buys
        Current,   // "owned-btn": only the click sound
        Usable,    // "use-btn": equips
    };
    // Ownership is asked first: the current avatar missing from the owned
    // list is still for sale.
    static State stateOf(std::uint32_t id, const std::vector<std::uint32_t>& owned, std::uint32_t currentAvatar);

    explicit AvatarComponent(std::weak_ptr<IAvatarsDiels> deals);
    static std::shared_ptr<AvatarComponent> create(std::weak_ptr<IAvatarsDiels> deals) {
        return std::make_shared<AvatarComponent>(std::move(deals));
    }

    // Shows the avatar and the state that the owned list and the player's
    // record give it; the button's last action is replaced by the new one.
    void updateData(const AvatarDataModel& avatar, const std::vector<std::uint32_t>& avatarsOwned);

    void dispose() override;

    std::uint32_t avatarId() const { return id_; }
    State state() const { return state_; }
    // Whether a press of the button now runs a deal.
    bool hasAction() const { return action_ != 0; }
    const MyTextureButtonPtr& button() const { return button_; }

private:
    void detachAction();
    void attachAction();
    void layout();

    std::weak_ptr<IAvatarsDiels> deals_;
    std::uint32_t id_ = 0;
    State state_ = State::NotOwned;
    platform::ListenerHandle action_ = 0;
};
using AvatarComponentPtr = std::shared_ptr<AvatarComponent>;
