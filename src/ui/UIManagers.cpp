/*
 * Fills the application object's manager slots, installs the hooks and links of the separate UI
 * areas, and hands three display layers to the managers that use them. install has to run before
 * setLayers or addLayers, because a layer reaches its manager only through the filled slot.
 */
#include "ui/UIManagers.h"

#include "App.h"
#include "ui/TournamentTimers.h"
#include "ui/UITheme.h"
#include "ui/account/AccountLinks.h"
#include "ui/badges/BadgeLinks.h"
#include "ui/tutorial/TutorialLinks.h"
#include "ui/leaderboard/LeaderBoardLinks.h"
#include "ui/settings/SettingsLinks.h"
#include "ui/tournament/TournamentLinks.h"
#include "ui/endgame/EndGameManager.h"
#include "ui/friends/AppFriendsHost.h"
#include "ui/friends/FriendsLinks.h"
#include "ui/shop/ShopLinks.h"
#include "ui/matchmaking/MatchScreenHooks.h"
#include "ui/notifications/OverlayManager.h"
#include "ui/popups/PopupController.h"
#include "ui/profile/ProfileLinks.h"
#include "ui/screen/ScreenController.h"

void UIManagers::install(App& app) {
    // A slot that is already filled is kept, so a second call does not replace a manager or lose
    // its state. The theme and the links further down have no such check and are installed again
    // on every call.
    if (!app.overlay) app.overlay = std::make_shared<OverlayManager>();
    if (!app.popups) app.popups = std::make_shared<PopupController>();
    if (!app.screens) app.screens = std::make_shared<ScreenController>();
    if (!app.endGame) app.endGame = std::make_shared<EndGameManager>();
    if (!app.tourTimer) app.tourTimer = std::make_shared<TournamentTimers>();
    UITheme::install();
    installBadgeLinks();
    MatchScreenHooks::install();
    installTutorialLinks();
    AppFriendsHost::install();
    installAccountLinks();
    ProfileLinks::install();
    installLeaderBoardLinks();
    installSettingsLinks();
    installTournamentLinks();
    installFriendsLinks();
    installShopLinks();
}

void UIManagers::setLayers(App& app, std::shared_ptr<platform::Container> screens,
                           std::shared_ptr<platform::Container> popups, std::shared_ptr<platform::Container> overlay) {
    // Popups stand over the screens and the overlay over both.
    if (popups) popups->setLayoutRole(platform::LayoutRole::Over);
    // Both roles are set before the pointers are moved away below; after that the local pointers
    // are empty.
    if (overlay) overlay->setLayoutRole(platform::LayoutRole::Over);
    // The cast yields null for an empty slot or a manager of another type, and that layer is then
    // passed to no one. A null layer is still handed on to a manager that is there.
    if (auto s = std::dynamic_pointer_cast<ScreenController>(app.screens)) s->setParentSprite(std::move(screens));
    if (auto p = std::dynamic_pointer_cast<PopupController>(app.popups)) p->setParentSprite(std::move(popups));
    if (auto o = std::dynamic_pointer_cast<OverlayManager>(app.overlay)) o->setParentSprite(std::move(overlay));
}

UIManagers::Layers UIManagers::addLayers(App& app, platform::Container& stage) {
    Layers l{platform::Container::create(), platform::Container::create(), platform::Container::create()};
    l.popups->setScale(static_cast<float>(App::DRAW_SCALE_FACTOR()));
    l.overlay->setScale(static_cast<float>(App::DRAW_SCALE_FACTOR()));
    // Added in stacking order, from the screens at the back to the overlay in front.
    stage.addChild(l.screens);
    stage.addChild(l.popups);
    stage.addChild(l.overlay);
    setLayers(app, l.screens, l.popups, l.overlay);
    return l;
}
