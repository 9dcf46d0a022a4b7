#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "data/model/AvatarDataModel.h"
#include "platform/controls/ListItemRenderer.h"
#include "ui/shop/avatar/AvatarComponent.h"
#include "ui/shop/avatar/IAvatarsDiels.h"

// A tile of the avatar grid: one AvatarComponent, made on first use with the
// shop's deals and redrawn at every (re)assignment from the tile's catalogue
// entry and the shop's owned list, which every tile shares. Items are the
// catalogue's records (`std::shared_ptr<const AvatarDataModel>`).
class AvatarItemRenderer : public platform::ListItemRenderer {
public:
    AvatarItemRenderer(std::weak_ptr<IAvatarsDiels> avatarsDieals,
                       std::shared_ptr<const std::vector<std::uint32_t>> avatarsOwned);
    static std::shared_ptr<AvatarItemRenderer> create(std::weak_ptr<IAvatarsDiels> avatarsDieals,
                                                      std::shared_ptr<const std::vector<std::uint32_t>> avatarsOwned) {
        return std::make_shared<AvatarItemRenderer>(std::move(avatarsDieals), std::move(avatarsOwned));
    }
    std::string kind() const override { return "AvatarItemRenderer"; }

    // The tile's avatar (none before the list gives one).
    const AvatarDataModel* avatar() const;
    const AvatarComponentPtr& card() const { return card_; }

protected:
    void commitData() override;
    void selectionChanged() override;

private:
    std::weak_ptr<IAvatarsDiels> deals_;
    std::shared_ptr<const std::vector<std::uint32_t>> owned_;
    AvatarComponentPtr card_;
};
