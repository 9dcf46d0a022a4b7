/*
 * Connects the main menu and the match views to the profile popups through callbacks that install
 * sets. Opening, finding and closing the own profile share one weak pointer, so remembering the
 * popup doesn't keep it alive. Public profiles are opened and not remembered here.
 */
#include "ui/profile/ProfileLinks.h"

#include "ui/hud/MatchViews.h"
#include "ui/mainmenu/MainMenuLinks.h"
#include "ui/popups/PopupController.h"
#include "ui/profile/PrivatePlayerProfilePopup.h"
#include "ui/profile/PublicPlayerProfilePopup.h"

namespace {
std::weak_ptr<PrivatePlayerProfilePopup>& shown() {
    static std::weak_ptr<PrivatePlayerProfilePopup> popup;
    return popup;
}
} // namespace

std::shared_ptr<PrivatePlayerProfilePopup> ProfileLinks::ownProfile() {
    auto p = shown().lock();
    auto c = PopupController::instance();
    // A live pointer isn't enough: someone may still hold a popup that is disposed or no longer
    // displayed, and callers must not get that one.
    if (!p || p->disposed() || !c || !c->isPopupInstanceDisplayed(p)) return nullptr;
    return p;
}

bool ProfileLinks::openOwnProfile() {
    auto c = PopupController::instance();
    if (!c) return false;
    auto popup = std::make_shared<PrivatePlayerProfilePopup>();
    shown() = popup;
    c->showPopupInstance(popup);
    return true;
}

void ProfileLinks::closeOwnProfile() {
    auto p = ownProfile();
    if (!p) return;
    p->skipExitAnimation();
    if (auto c = PopupController::instance()) c->removePopup(p);
}

void ProfileLinks::install() {
    auto& links = MainMenuLinks::get();
    links.open[MainMenuHost::Target::OwnProfile] = [](int) { return openOwnProfile(); };
    links.closeOwnProfile = [] { closeOwnProfile(); };
    MatchViews::current().showPublicProfile = [](const std::shared_ptr<PublicUserDataModel>& user) {
        if (user) PublicPlayerProfilePopup::open(user);
    };
}
