/*
 * Fills one tile of the avatar grid: each time the list assigns data, it takes the avatar out of
 * the std::any, makes the card if there is none yet, and redraws it against the shared owned list.
 */
#include "ui/shop/avatar/AvatarItemRenderer.h"

#include "platform/events/Event.h"

AvatarItemRenderer::AvatarItemRenderer(std::weak_ptr<IAvatarsDiels> avatarsDieals,
                                       std::shared_ptr<const std::vector<std::uint32_t>> avatarsOwned)
    : deals_(std::move(avatarsDieals)), owned_(std::move(avatarsOwned)) {
    setName("AvatarItemRenderer");
    setSize(AvatarComponent::WIDTH, AvatarComponent::HEIGHT);
}

const AvatarDataModel* AvatarItemRenderer::avatar() const {
    // The pointer form of any_cast gives null for empty data or another type instead of throwing.
    const auto* item = std::any_cast<std::shared_ptr<const AvatarDataModel>>(&data());
    return item ? item->get() : nullptr;
}

void AvatarItemRenderer::commitData() {
    const AvatarDataModel* a = avatar();
    if (!a) return;
    if (!card_) {
        card_ = AvatarComponent::create(deals_);
        addChild(card_);
    }
    static const std::vector<std::uint32_t> none;
    card_->updateData(*a, owned_ ? *owned_ : none);
    // Repeated at every redraw because the reading direction can change while the tile lives on.
    card_->faceReader();
}

void AvatarItemRenderer::selectionChanged() {
    platform::Event e("change");
    dispatchEvent(e);
}
