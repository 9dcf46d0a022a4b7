/*
 * Fills the hooks in MainMenuLinks with functions that create both badges and update the cups one,
 * so the menu can handle them as plain display objects.
 */
#include "ui/badges/BadgeLinks.h"

#include "ui/badges/CupsComponent.h"
#include "ui/badges/LevelComponent.h"
#include "ui/mainmenu/MainMenuLinks.h"

void installBadgeLinks() {
    auto& links = MainMenuLinks::get();
    links.cupsBadge = [](const std::string& cups) -> std::shared_ptr<platform::DisplayObject> {
        return CupsComponent::create(cups);
    };
    links.updateCupsBadge = [](platform::DisplayObject& badge, const std::string& cups) {
        // A badge of another class fails the cast and is left as it is.
        if (auto* c = dynamic_cast<CupsComponent*>(&badge)) c->updateData(cups);
    };
    links.levelBadge = [](std::uint32_t level) -> std::shared_ptr<platform::DisplayObject> {
        return LevelComponent::create(level);
    };
}
