/*
 * Builds and runs the menu screen: a scrolling row of game tiles, corner controls, counters,
 * profile panel, cups badge and the marks laid over them. setExtraData comes first, then
 * initialize builds everything once, and each onResume turns controls back on and rechecks the
 * cue. Presses pass through openTarget to the host, which does the switching; match presses are
 * first checked against the player's energy, level, cups and cue. Resting places come from
 * placeRowAndLogo and secondWave, which the layout and the enter and exit animations share. Late
 * callbacks test life_, which dispose resets.
 */
#include "ui/screen/MainMenu.h"

#include <algorithm>
#include <cmath>

#include "App.h"
#include "Log.h"
#include "data/local/UserPreferences.h"
#include "data/user/EnergyEvents.h"
#include "engine/friends/FriendsManager.h"
#include "ui/chat/ChatButton.h"
#include "data/user/UserDataContext.h"
#include "engine/assets/AdvancedAssetManager.h"
#include "global/Config.h"
#include "lang/LanguageManager.h"
#include "utils/StringUtils.h"
#include "platform/anim/FrameClock.h"
#include "platform/controls/Button.h"
#include "platform/controls/ScrollContainer.h"
#include "platform/display/DisplayEvents.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "ui/IClickSound.h"
#include "ui/TournamentTimers.h"
#include "ui/UITheme.h"
#include "ui/badges/CupsComponent.h"
#include "ui/badges/LevelComponent.h"
#include "ui/component/Energy.h"
#include "ui/component/Gold.h"
#include "ui/component/LoadingIndicator.h"
#include "ui/component/MainMenuButton.h"
#include "ui/component/MyLabel.h"
#include "ui/component/RechargeCostComponent.h"
#include "ui/component/UITween.h"
#include "ui/mainmenu/AppMainMenuHost.h"
#include "ui/mainmenu/MainMenuLinks.h"
#include "ui/popups/IPopupController.h"
#include "ui/popups/ConfirmationPopup.h"
#include "ui/popups/PopupController.h"
#include "ui/profile/PrivatePlayerProfilePopup.h"
#include "ui/profile/PrivatePlayerProfileUI.h"
#include "ui/profile/ProfileLinks.h"
#include "data/remote/ServerUtils.h"

namespace {
using Target = MainMenuHost::Target;
using platform::Transitions;

const char* const FRIENDS_REQUESTS = "friendsRequests";

std::shared_ptr<platform::Image> image(const std::string& texture) {
    return App::_I_().assets->generateImage(texture);
}

// A negative orientation means right to left. The code below mirrors positions by it and reverses
// the order of the tiles.
const ComponentsOrientationMap& direction() { return App::_I_().languages->componentsDirection(); }
const Strings& strings() { return App::_I_().languages->STRINGS(); }

// Fills in the first "$$" only: "Reach level $$" with "5" gives "Reach level 5". A text without
// the marker comes back unchanged.
std::string replaceMarker(std::string text, const std::string& value) {
    const auto at = text.find("$$");
    if (at != std::string::npos) text.replace(at, 2, value);
    return text;
}

// Null both without a user and with a user whose data is null, so callers either show 0 or do
// nothing.
std::shared_ptr<UserDataModel> userData() {
    auto& user = App::_I_().user;
    return user ? user->userData() : nullptr;
}
} // namespace

// The menu has to be owned by a shared_ptr, because the news and the cue banner pass
// shared_from_this() to the host. A null host is replaced by the application's own.
std::shared_ptr<MainMenu> MainMenu::create(std::shared_ptr<MainMenuHost> host) {
    if (!host) host = std::make_shared<AppMainMenuHost>();
    auto menu = std::make_shared<MainMenu>(std::move(host));
    menu->setName("MainMenu");
    return menu;
}

MainMenu::MainMenu() : MainMenu(std::make_shared<AppMainMenuHost>()) {}

// Only the free-energy hooks are wired here; no control exists until initialize. The hooks capture
// this without a life check, which relies on the offer being owned by the menu and disposed in its
// dispose. Their order must match the fields of FreeEnergyOffer::Hooks.
MainMenu::MainMenu(std::shared_ptr<MainMenuHost> host) : host_(std::move(host)) {
    setName("MainMenu");
    freeEnergy_ = std::make_unique<FreeEnergyOffer>(FreeEnergyOffer::Hooks{
        [this](bool animated) { showFreeEnergyButton(animated); },
        [this] { removeFreeEnergyButton(); },
        [this] { openTarget(Target::PersonalData); },
        [this] { showLoading(); },
        [this] { removeLoading(); },
        [this](FreeEnergyOffer::OnData onData, FreeEnergyOffer::OnFail onFail) {
            host_->requestFreeEnergy(std::move(onData), std::move(onFail));
        },
        [this](const nlohmann::json& ud) {
            // The model takes the server's answer before updateData reads it back into the
            // counters.
            if (App::_I_().user) App::_I_().user->updateFromVO(ud);
            updateData();
        },
        [](double fet) {
            if (App::_I_().user) App::_I_().user->onFreeEnergyRecieved(fet);
        },
        [](const ServerError& error, std::function<void()> retry) {
            ServerUtils::handleNetworkError(error, std::move(retry), [] { App::_I_().exitAlert(); });
        }});
}

MainMenu::~MainMenu() {
    // A call from a destructor reaches this class's dispose, not an override further down.
    // shared_from_this() no longer works at this point, so nothing on the dispose path may depend
    // on it.
    if (!isDisposed_) dispose();
}

void MainMenu::setExtraData(const ExtraData& extra) {
    // Numbers may come as any of the usual kinds.
    auto number = [&extra](std::size_t i, double fallback) {
        if (const int* v = extraAt<int>(extra, i)) return static_cast<double>(*v);
        if (const double* v = extraAt<double>(extra, i)) return *v;
        if (const std::int64_t* v = extraAt<std::int64_t>(extra, i)) return static_cast<double>(*v);
        return fallback;
    };
    // Absent or non-numeric entries fall back to league 0, meaning no participation, and to
    // timestamp -1, which is not newer than any stored time from 0 up. The pair {int 2, int64
    // 5000} gives league 2 and timestamp 5000.
    setExtraData(static_cast<int>(number(0, 0)), number(1, -1));
}

// Call this before initialize, which reads the league once for the participation mark and the news
// flag once for the popup. News counts as newer only when strictly later than the stored time, and
// not at all without preferences.
void MainMenu::setExtraData(int tournamentLeague, double newerNewsTS) {
    tournamentLeagueParticipant_ = tournamentLeague;
    newerNewsTS_ = newerNewsTS;
    const auto& prefs = App::_I_().preferences;
    isNewerNews_ = prefs && newerNewsTS > prefs->newsTS();
}

// ---------------------------------------------------------------- building

std::shared_ptr<MainMenuButton> MainMenu::addTile(const std::string& texture, const std::string& name) {
    // The first slot without a holder is taken, so the order of calls decides each tile's index.
    // No more tiles may be added than tiles_ has slots, since the pointer is used without a check.
    Tile* tile = nullptr;
    for (auto& t : tiles_)
        if (!t.holder) {
            tile = &t;
            break;
        }
    tile->holder = platform::Container::create();
    tile->button = MainMenuButton::create(App::_I_().assets->getNonNullableTexture(texture));
    tile->button->setName(name);
    tile->holder->addChild(tile->button);
    // Every tile keeps room for a cost line below it, so that the row lines
    // the tiles up whether they carry one or not.
    auto room = platform::Quad::create(tile->button->width(), tile->button->height() + COST_LINE, 0);
    // Alpha 0 rather than setVisible(false): the quad is there to give the holder its extra
    // height, not to be seen. It lies at the back and takes no touches, so the button works as if
    // it were alone.
    room->setAlpha(0);
    room->setTouchable(false);
    tile->holder->addChildAt(room, 0);
    return tile->button;
}

void MainMenu::buildControls() {
    auto& assets = *App::_I_().assets;
    (void)assets;
    const auto& s = strings();
    const auto& config = App::_I_().config;

    logo_ = image("game_logo");
    logo_->setName("game_logo");
    logo_->alignPivotToCenter();
    addChild(logo_);

    row_ = platform::ScrollContainer::create();
    row_->setName("mainMenuRow");
    row_->setScrollsHorizontally(true);
    row_->setScrollsVertically(false);
    platform::StackLayout stack;
    stack.horizontal = true;
    stack.gap = ROW_GAP;
    // Each holder is COST_LINE taller than its button and the tiles are aligned to the bottom, so
    // the two COST_LINE terms cancel and the buttons end ROW_FREE_BELOW above the row's lower
    // edge.
    stack.paddingBottom = ROW_FREE_BELOW - COST_LINE;
    stack.horizontalAlign = platform::StackLayout::Align::Center;
    stack.verticalAlign = platform::StackLayout::Align::End;
    row_->setLayout(stack);
    addChild(row_);

    // The order fixes the indices used throughout this class: 0 the plain match, 1 the plus match,
    // 2 friends, 3 tournament, 4 leaderboard. In right to left only the order in the view changes,
    // not these indices.
    auto one = addTile("1on1-btn", "1on1-btn");
    auto plus = addTile("1on1plus-btn", "1on1plus-btn");
    auto friends = addTile("play-friends-btn", "play-friends-btn");
    auto tournament = addTile("tournament-btn", "tournament-btn");
    auto leaderboard = addTile("leaderboard-btn", "leaderboard-btn");

    auto costLabel = [&](const std::shared_ptr<MainMenuButton>& button, std::int32_t price) {
        auto cost = std::make_shared<RechargeCostComponent>(s.cost, UITheme::TEXT_FORMAT_18);
        cost->value(std::to_string(price));
        // Orientation is applied before the width is read, as the centring below uses the width. A
        // 120 wide label under a 200 wide button gets x = 40.
        cost->updateOrientation();
        cost->setTouchable(false);
        cost->setX((button->width() - cost->width()) / 2);
        cost->setY(button->height() + 8);
        tiles_[button == one ? 0 : 1].holder->addChild(cost);
        return cost;
    };
    cost1_ = costLabel(one, config ? config->priceOnevsOne : 0);
    costPlus_ = costLabel(plus, config ? config->priceAdeptGame : 0);

    requestMark_ = image("message-notif");
    requestMark_->setName("message-notif");
    requestMark_->setTint(0xFF0000);
    requestMark_->setTouchable(false);
    // Keeps 6 units from the tile's top right corner in both reading directions: a 30 wide mark on
    // a 180 wide tile gets x = 144 and ends at 174.
    requestMark_->setX(friends->width() - requestMark_->width() - 6);
    requestMark_->setY(6);
    requestMark_->setVisible(false);
    tiles_[2].holder->addChild(requestMark_);

    // In right to left the row reads from the other end.
    if (direction().orientation < 0)
        for (int i = 4; i >= 0; --i) row_->viewPort()->addChild(tiles_[i].holder);
    else
        for (auto& t : tiles_) row_->viewPort()->addChild(t.holder);

    one->addEventListener(platform::Button::TRIGGERED, [this](platform::Event&) { onMatchButton(false); });
    plus->addEventListener(platform::Button::TRIGGERED, [this](platform::Event&) { onMatchButton(true); });
    // Opening the friends screen counts as having seen the requests, so the mark goes out until
    // the next request event. The row stays off during the switch; onResume, or a failed open,
    // turns it on again.
    friends->addEventListener(platform::Button::TRIGGERED, [this](platform::Event&) {
        requestMark_->setVisible(false);
        setRowEnabled(false);
        openTarget(Target::Friends);
    });
    tournament->addEventListener(platform::Button::TRIGGERED, [this](platform::Event&) {
        setRowEnabled(false);
        // The league is read at the moment of the press, so a later setExtraData still reaches the
        // tournament screen.
        openTarget(Target::Tournaments, tournamentLeagueParticipant_);
    });
    leaderboard->addEventListener(platform::Button::TRIGGERED, [this](platform::Event&) {
        setRowEnabled(false);
        openTarget(Target::Leaderboard);
    });

    // The texture name also serves as the display name, so these buttons can be found by it. The
    // helper's buttons are direct children of the menu, outside the row, and setRowEnabled does
    // not affect them.
    auto button = [this](const std::string& texture, std::function<void()> onPress) {
        auto b = MyTextureButton::fromName(texture);
        b->setName(texture);
        b->addEventListener(platform::Button::TRIGGERED, [onPress](platform::Event&) { onPress(); });
        addChild(b);
        return b;
    };
    settings_ = button("settings-btn", [this] { openTarget(Target::Settings); });
    news_ = button("news-btn", [this] { showNews(); });
    telegram_ = button("telegram-btn", [this] { openTarget(Target::Telegram); });
    chat_ = ChatButton::create();
    chat_->addEventListener(platform::Button::TRIGGERED, [this](platform::Event&) { openChatBox(); });
    addChild(chat_);
    // The shop button lies outside the row and so turns itself off against a second press.
    // openTarget restores it if nothing opened, onResume when the player returns.
    shop_ = button("shop-btn", [this] {
        shop_->setEnabled(false);
        openTarget(Target::Shop);
    });

    auto user = userData();
    gold_ = Gold::create(std::to_string(user ? user->gold : 0));
    gold_->setName("gold");
    gold_->enableClickSound(true);
    // The handle is kept so that dispose can take the listener off the counter, as with
    // energyTouch_ below.
    goldTouch_ = addTouchEndListener(*gold_, [this] { openTarget(Target::GoldShop); });
    addChild(gold_);
    energy_ = Energy::create(std::to_string(user ? user->energy : 0));
    energy_->setName("energy");
    energy_->enableClickSound(true);
    energyTouch_ = addTouchEndListener(*energy_, [this] { openTarget(Target::EnergyShop); });
    addChild(energy_);

    buildProfilePanel();
    buildCups();
}

void MainMenu::buildProfilePanel() {
    auto panel = PrivatePlayerProfileUI::create(false);
    panel->setName("profilePanel");
    // secondWave multiplies PROFILE_HEIGHT by this scale when it places the panel: at 0.8 a plate
    // 150 high would take 120.
    panel->setScale(0.8f);
    panel->enableClickSound(true);
    addTouchEndListener(*panel, [this] { openTarget(Target::OwnProfile); });
    profile_ = panel;
    addChild(profile_);
}

// A linked factory may supply the badge; if there is none, or it returns null, the standard
// component is used. updateData has the matching pair of branches, so a factory whose badge is not
// a CupsComponent also needs updateCupsBadge linked, or its number stays as built.
void MainMenu::buildCups() {
    auto user = userData();
    const std::string value = std::to_string(user ? user->cups : 0);
    if (auto& make = MainMenuLinks::get().cupsBadge) cups_ = make(value);
    if (!cups_) cups_ = CupsComponent::create(value);
    cups_->setName("cups");
    cups_->setTouchable(false);
    addChild(cups_);
}

void MainMenu::initialize() {
    if (initialized_ || isDisposed_) return;
    // Set before the work starts, because updateData and layout do nothing until it is true, and
    // both can be reached from the steps below.
    initialized_ = true;
    addToHistory = true;
    const auto& prefs = App::_I_().preferences;
    // Without preferences the menu counts as being in tutorial mode. onResume leaves that mode
    // only when preferences exist and say it is off.
    tutorialMode_ = !prefs || prefs->tutorialModeOn();
    // Must precede the numbered steps: they show marks on the tiles, hang badges on them and fill
    // the counters built here.
    buildControls();

    // 1. Friend requests.
    if (auto friends = FriendsManager::instance()) requestMark_->setVisible(friends->friendsList->anyNewRequests);
    listenApp(FRIENDS_REQUESTS, [this](platform::Event&) { requestMark_->setVisible(true); });
    // 2. The tournament countdown, while the tournament has not started.
    if (const auto& timers = App::_I_().tourTimer; timers && timers->getTimeToTournament() > 0) startTimer();
    // 3. The league the player takes part in.
    if (tournamentLeagueParticipant_ > 0) {
        // The mark is a container so that the word and its shine move, and are measured, as one.
        auto mark = platform::Container::create();
        mark->setName("tournament-participant-indicator");
        auto indicator = image("tournament-participant-indicator");
        indicator->setScale(0.84f);
        mark->addChild(indicator);
        auto shine = image("star-add");
        shine->setBlendMode(platform::BlendMode::Add);
        // The shine sits on the mark's trailing end, clear of its word.
        shine->setPosition(direction().orientation > 0 ? indicator->width() - shine->width() / 2 : -shine->width() / 2,
                           (indicator->height() - shine->height()) / 2);
        mark->addChild(shine);
        mark->setTouchable(false);
        // A badge on the tournament tile. Mark and shine stay 4 inside the tile's top
        // trailing corner: the row spaces and lines up its tiles by what they draw, so a
        // shine past the tile's edge would push the tile and its neighbour away.
        mark->setLayoutRole(platform::LayoutRole::Over);
        // The bounds are taken in the mark's own coordinates and include the half of the shine
        // that hangs over. Left to right, on a 200 wide tile with drawn x 0 and width 130, x is
        // 200 - 4 - 130 = 66 and the mark ends at 196. Right to left, a drawn x of -20 gives x =
        // 24, so the drawing starts at 4.
        const auto drawn = mark->getBounds(mark.get());
        const float tileW = tiles_[3].button->width();
        mark->setPosition(direction().orientation > 0 ? tileW - 4 - (drawn.x + drawn.width) : 4 - drawn.x, 4 - drawn.y);
        tiles_[3].holder->addChild(mark);
        participation_ = mark;
    }
    // 4. Tutorial mode.
    if (tutorialMode_) applyTutorialMode(true);
    // 5. The guest mark, until a password is set.
    if (prefs && prefs->isUserGuest()) {
        guestMark_ = image("exclamation-mark");
        guestMark_->setName("exclamation-mark");
        guestMark_->setTouchable(false);
        // A badge on the panel's corner, in the layer the panel keeps for its owner's marks.
        guestMark_->setLayoutRole(platform::LayoutRole::Over);
        // A third of the mark stands out above the panel: at a height of 30 its y is -10.
        // secondWave therefore measures the panel by its plate and not by its drawn height.
        guestMark_->setPosition(direction().orientation > 0 ? PROFILE_WIDTH - guestMark_->width() : 0, -guestMark_->height() / 3);
        if (auto panel = std::dynamic_pointer_cast<PrivatePlayerProfileUI>(profile_)) panel->overlay()->addChild(guestMark_);
        else profile_->addChild(guestMark_);
        listenApp(App::EVENT_PASSWORD_SET, [this](platform::Event&) {
            unlistenApp(App::EVENT_PASSWORD_SET);
            if (guestMark_) guestMark_->removeFromParent(true);
            guestMark_ = nullptr;
        });
    }
    // 6. Free energy.
    freeEnergy_->build(App::_I_().user ? App::_I_().user->freeEnergyPhase() : FreeEnergyOffer::PHASE_COUNTDOWN);
    // An event that carries no phase is taken as the countdown phase.
    listenApp(EnergyEvents::ON_FREE_ENERGY_TIMER, [this](platform::Event& e) {
        freeEnergy_->onTimer(e.dataAs<int>(FreeEnergyOffer::PHASE_COUNTDOWN));
    });
    listenApp(EnergyEvents::INFO_FILLED, [this](platform::Event&) { freeEnergy_->onInfoFilled(); });
    // 7. News, outside tutorial mode.
    if (!tutorialMode_ && isNewerNews_) showNews();
    // 8. An interrupted match.
    rejoinMaybe();
    // 9. The current cue.
    if (!tutorialMode_) checkCueExp();
    // Last, so that the labels, which were created from the user's numbers or from 0, show
    // whatever the steps above changed.
    updateData();
}

void MainMenu::applyTutorialMode(bool on) {
    // Starts at 1 because the plain match tile stays usable and is the one the arrow points to.
    // The same loop undoes the dimming when the mode ends.
    for (int i = 1; i < 5; ++i) {
        tiles_[i].button->setEnabled(!on);
        // The tiles carry no disabled picture of their own: a dimmed tile reads as off.
        tiles_[i].holder->setAlpha(on ? 0.45f : 1.f);
    }
    // The first tile is not dimmed and its press is free in tutorial mode, so its price is hidden.
    // The other price stays and fades with its holder.
    cost1_->setVisible(!on);
    row_->setHeight(on ? ROW_HEIGHT_TUTORIAL : ROW_HEIGHT);
    if (on && !arrow_) {
        arrow_ = image("tutorial-arrow");
        arrow_->setName("tutorial-arrow");
        arrow_->setTouchable(false);
        addChild(arrow_);
        // The arrow is a child of the menu, not of the row, so scrolling would leave it behind
        // without this listener.
        rowScroll_ = row_->addEventListener(platform::ScrollContainer::SCROLL, [this](platform::Event&) { placeArrow(); });
        placeArrow();
        // The bounce runs on its own offset so that layout may move the arrow meanwhile.
        auto bounce = platform::FrameClock::main().tween(arrow_.get(), 0.45, Transitions::LINEAR);
        // The animation holds the arrow weakly and owns only the offset, so its callbacks do not
        // keep a removed arrow alive.
        std::weak_ptr<platform::Image> weak = arrow_;
        auto offset = std::make_shared<double>(0);
        bounce->animate([offset] { return *offset; },
                        [weak, offset](double v) {
                            *offset = v;
                            if (auto a = weak.lock()) {
                                // A negative pivot moves the picture down without touching y. At
                                // the full offset of 15 the arrow's tip meets the tile's top edge,
                                // since placeArrow leaves a gap of exactly 15.
                                a->setPivotY(static_cast<float>(-v));
                            }
                        },
                        15);
        bounce->setReverse(true).setRepeatCount(0);
    } else if (!on && arrow_) {
        // The tween is registered under the arrow's pointer, so it has to be removed while that
        // pointer is still held.
        platform::FrameClock::main().removeTweens(arrow_.get());
        if (rowScroll_) row_->removeEventListener(rowScroll_);
        rowScroll_ = 0;
        arrow_->removeFromParent(true);
        arrow_ = nullptr;
    }
}

void MainMenu::placeArrow() {
    if (!arrow_ || !tiles_[0].button) return;
    // The bounds are in the menu's coordinates and so include the row's scrolling. A tile at (100,
    // 300), 200 wide, with an arrow 40 by 50 puts the arrow at x = 180 and y = 300 - 15 - 50 =
    // 235.
    const auto b = tiles_[0].button->getBounds(this);
    arrow_->setX(b.x + (b.width - arrow_->width()) / 2);
    arrow_->setY(b.y - 15 - arrow_->height());
}

// ---------------------------------------------------------------- controls

void MainMenu::openTarget(Target target, int argument) {
    if (isDisposed_) return;
    // On success the controls stay off, so a second press cannot start another switch while this
    // one runs; onResume turns them on again.
    if (host_->open(target, argument)) return;
    // Nothing opened: what turned itself off for the switch comes back.
    setRowEnabled(true);
    if (shop_) shop_->setEnabled(true);
}

void MainMenu::setRowEnabled(bool enabled) {
    if (!row_) return;
    // Touch is switched on the whole row and each button's enabled state is left alone. Turning
    // the row back on therefore does not revive tiles that tutorial mode has disabled.
    row_->setTouchable(enabled);
}

void MainMenu::onMatchButton(bool plus) {
    if (tutorialMode_) {
        // Either match button opens the tutorial, free of any check or cost.
        setRowEnabled(false);
        openTarget(Target::Tutorial);
        return;
    }
    const auto& config = App::_I_().config;
    // Without a configuration there is no price to check against, so the press does nothing.
    if (!config) return;
    if (plus) {
        checkGameRequirements(config->priceAdeptGame, config->levelRequiredAdeptGame, config->cupsRequiredAdeptGame,
                              [this] {
                                  setRowEnabled(false);
                                  openTarget(Target::FindOpponentPlus);
                              });
    } else {
        // The plain match asks for energy only; nullopt stands for no level or cups requirement.
        checkGameRequirements(config->priceOnevsOne, std::nullopt, std::nullopt, [this] {
            setRowEnabled(false);
            openTarget(Target::FindOpponent);
        });
    }
}

// The action runs synchronously, and only on Pass; every other outcome shows its reason and leaves
// the row enabled. Without user data the press is ignored.
void MainMenu::checkGameRequirements(std::int32_t energyCost, std::optional<std::int32_t> requiredLevel,
                                     std::optional<std::int32_t> requiredCups, std::function<void()> action) {
    auto user = userData();
    if (!user) return;
    const auto& s = strings();
    auto popups = App::_I_().popups;
    switch (GameRequirements::check(*user, energyCost, requiredLevel, requiredCups)) {
    case GameRequirements::Outcome::NotEnoughEnergy: {
        // The popup can outlive the menu, so its callbacks hold this token and do nothing once
        // dispose has reset it.
        std::weak_ptr<int> life = life_;
        auto openShop = [this, life] {
            if (!life.expired()) openTarget(Target::EnergyShop);
        };
        auto controller = PopupController::instance();
        if (!controller) {
            if (popups) popups->showConfirmation(s.notEnoughEnergyBuySome, s.requiredEnergyError, openShop, nullptr);
            return;
        }
        // OK opens the shop only once the question has left the screen.
        auto holder = std::make_shared<std::weak_ptr<ConfirmationPopup>>();
        std::weak_ptr<PopupController> weakController = controller;
        // The popup's callbacks need the popup, which does not exist yet, so they share a holder
        // that is filled in after construction. The holder keeps it weakly; a strong pointer would
        // make the popup own itself through its callbacks and never be freed.
        auto close = [weakController, holder](std::function<void()> then) {
            auto c = weakController.lock();
            auto p = holder->lock();
            if (c && p) c->removePopup(std::static_pointer_cast<BasePopup>(p), std::move(then));
        };
        auto popup = std::make_shared<ConfirmationPopup>(
            s.notEnoughEnergyBuySome, s.requiredEnergyError, [close, openShop] { close(openShop); },
            [close] { close(nullptr); });
        // The back key answers like Cancel: the popup closes and no shop opens.
        popup->setBackAnswer([close] { close(nullptr); });
        *holder = popup;
        controller->showPopupInstance(popup);
        return;
    }
    case GameRequirements::Outcome::LevelTooLow:
        // The optional can be read here because this outcome presupposes a required level; the
        // cups case below relies on the same.
        if (popups) popups->showNotification(replaceMarker(s.notRequiredLevel, std::to_string(*requiredLevel)), "", nullptr);
        return;
    case GameRequirements::Outcome::TooFewCups:
        if (popups) popups->showNotification(replaceMarker(s.notRequiredCups, std::to_string(*requiredCups)), "", nullptr);
        return;
    case GameRequirements::Outcome::CueExpired:
        // Called with true and no parent, where checkCueExp passes false and the menu. Here the
        // player pressed for a match and the match does not start.
        host_->showExpiredCue(user->cueCrr, true, nullptr);
        return;
    case GameRequirements::Outcome::Pass:
        if (action) action();
        return;
    }
}

void MainMenu::checkCueExp() {
    auto user = userData();
    // This can run in initialize and again on each resume outside tutorial mode. The checks in
    // turn ask whether the cue has expired, whether the host already shows it, and whether this
    // menu still has its banner, so repeated calls do not stack banners.
    if (!user || !GameRequirements::isCueExpired(user->cueCrr, user->cues)) return;
    if (host_->expiredCueShown()) return;
    if (cueBanner_) return;
    cueBanner_ = host_->showExpiredCue(user->cueCrr, false, std::static_pointer_cast<platform::Container>(shared_from_this()));
    if (!cueBanner_) return;
    cueBanner_->setName("expiredCueBanner");
    std::weak_ptr<int> life = life_;
    // The call's id is kept so that dispose can cancel it. It is cleared first when the call
    // fires, so dispose does not try to remove a call that has already run.
    bannerCall_ = platform::FrameClock::main().delayCall(
        [this, life] {
            if (life.expired()) return;
            bannerCall_ = 0;
            if (cueBanner_) host_->removeExpiredCue(cueBanner_);
            cueBanner_ = nullptr;
        },
        CUE_BANNER_SECONDS, life_);
}

void MainMenu::showNews() {
    // The flag is cleared so that the next resume does not open the same news again, and the
    // stored time moves forward so that a later menu does not either. The stored time is never
    // moved back: with 5000 stored, news from 4000 leaves it as it is.
    isNewerNews_ = false;
    if (auto& prefs = App::_I_().preferences; prefs && newerNewsTS_ > prefs->newsTS())
        prefs->setNewsTS(static_cast<std::int32_t>(newerNewsTS_));
    host_->showNews(std::static_pointer_cast<platform::Container>(shared_from_this()));
}

void MainMenu::openChatBox() { openTarget(Target::Chat); }

void MainMenu::rejoinMaybe() {
    const auto record = host_->savedRejoin();
    if (!record) return;
    // The record is dropped before the attempt, so returning to the menu later does not start the
    // same rejoin again. The callback clears it once more, through a weak host because it may run
    // after the menu is gone.
    host_->clearRejoin();
    std::weak_ptr<MainMenuHost> host = host_;
    host_->rejoin(record->roomname, record->matchtype, [host] {
        if (auto h = host.lock()) h->clearRejoin();
    });
}

// ---------------------------------------------------------------- free energy

void MainMenu::showFreeEnergyButton(bool animated) {
    // A repeated request keeps the button that is already there, together with its place and any
    // running slide.
    if (freeEnergyBtn_) return;
    freeEnergyBtn_ = MyTextureButton::fromName("free-nrg-btn");
    freeEnergyBtn_->setName("free-nrg-btn");
    freeEnergyBtn_->addEventListener(platform::Button::TRIGGERED, [this](platform::Event&) { freeEnergy_->press(); });
    // Just under the energy counter.
    addChildAt(freeEnergyBtn_, std::max(0, getChildIndex(energy_.get())));
    // An animated button that arrives during the enter animation is not placed here, because a
    // layout now would pull the other elements out of their slides. The layout that ends the
    // animation puts it in place.
    if (!animated || isEnterAnimationOver_) layout();
}

void MainMenu::removeFreeEnergyButton() {
    if (!freeEnergyBtn_) return;
    // Tweens go first, so that a slide still running does not go on moving a button that has left
    // the menu.
    platform::FrameClock::main().removeTweens(freeEnergyBtn_.get());
    freeEnergyBtn_->removeFromParent(true);
    freeEnergyBtn_ = nullptr;
}

void MainMenu::showLoading() {
    // Removing the old indicator first keeps at most one on screen, and each showLoading needs no
    // more than one removeLoading.
    removeLoading();
    loading_ = LoadingIndicator::create(true);
    if (auto popups = PopupController::instance()) popups->showLoadingIndicator(loading_);
    else addChild(loading_);
}

void MainMenu::removeLoading() {
    if (!loading_) return;
    // The indicator may hang under the popup controller or under the menu, so it is detached
    // through its own parent.
    loading_->removeFromParent();
    loading_->dispose();
    loading_ = nullptr;
}

// ---------------------------------------------------------------- data

void MainMenu::updateData() {
    // The free-energy hook can call this at odd times; before initialize there are no labels to
    // fill, and after dispose they must not be touched.
    if (isDisposed_ || !initialized_) return;
    auto user = userData();
    if (!user) return;
    gold_->setValue(std::to_string(user->gold));
    energy_->setValue(std::to_string(user->energy));
    if (auto& update = MainMenuLinks::get().updateCupsBadge) update(*cups_, std::to_string(user->cups));
    else if (auto* cups = dynamic_cast<CupsComponent*>(cups_.get())) cups->updateData(std::to_string(user->cups));
    if (auto panel = std::dynamic_pointer_cast<PrivatePlayerProfileUI>(profile_)) panel->updateData(*user);
    // An own-profile popup that is open shows the same numbers and is refreshed along with the
    // menu.
    if (auto own = ProfileLinks::ownProfile()) own->updateUserData();
}

// ---------------------------------------------------------------- layout and animations

void MainMenu::onStageResize(const platform::Event*) {
    if (isDisposed_) return;
    // All positions in this class are in design units; this one scale turns them into pixels.
    // While an enter or exit animation runs only the scale changes, so the slides are not
    // disturbed, and the end of the enter animation does the layout.
    setScale(static_cast<float>(App::DRAW_SCALE_FACTOR()));
    if (isEnterAnimationOver_) layout();
}

// Works out, for each element outside the row and logo, where it rests and where it waits off
// screen. It is computed anew on each call from the current sizes, so a counter that grew by a
// digit or a new free-energy button is taken into account. Nothing is moved here.
std::vector<MainMenu::Slot> MainMenu::secondWave() {
    const float W = static_cast<float>(App::DESIGN_W());
    const float H = App::DESIGH_H;
    const auto& dir = direction();
    const bool ltr = dir.orientation > 0;
    const float margin = 20;
    // x of an element `lead` units from the leading edge.
    auto lead = [&](const std::shared_ptr<platform::DisplayObject>& o, float offset) {
        // With W = 1280, a 100 wide element at offset 20 gets x = 20 left to right and 1280 - 20 -
        // 100 = 1160 right to left.
        return ltr ? offset : W - offset - o->width();
    };
    std::vector<Slot> slots;
    auto add = [&](const std::shared_ptr<platform::DisplayObject>& o, float x, float y, float fromX, float fromY,
                   const char* transition, double delay = 0) {
        if (!o) return;
        slots.push_back(Slot{o, x, y, fromX, fromY, transition, delay});
    };
    // Off the leading edge, and off the trailing one.
    auto beyondLead = [&](const std::shared_ptr<platform::DisplayObject>& o) {
        return ltr ? -o->width() - margin : W + margin;
    };
    auto beyondTrail = [&](const std::shared_ptr<platform::DisplayObject>& o) {
        return ltr ? W + margin : -o->width() - margin;
    };

    float y = margin;
    for (const auto& o : {std::static_pointer_cast<platform::DisplayObject>(settings_),
                          std::static_pointer_cast<platform::DisplayObject>(news_),
                          std::static_pointer_cast<platform::DisplayObject>(telegram_)}) {
        add(o, lead(o, margin), y, beyondLead(o), y, Transitions::EASE_OUT_BACK);
        // The buttons form a column with gaps of 12: at a height of 60 each they stand at 20, 92
        // and 164.
        y += o->height() + 12;
    }
    const float chatX = lead(chat_, margin + settings_->width() + 16);
    // The start x equals the resting x, so the chat button drops straight down from above the
    // screen instead of coming in from the side.
    add(chat_, chatX, margin, chatX, -chat_->height() - margin, Transitions::EASE_OUT_BACK);

    // By the panel's plate: the guest mark may stand out above it.
    const float profileY = H - PROFILE_HEIGHT * profile_->scaleY() - 14;
    add(profile_, lead(profile_, margin), profileY, beyondLead(profile_), profileY, Transitions::EASE_OUT_BACK);

    // The trailing top corner: gold above energy, the free-energy button below.
    float ty = margin;
    // An offset of W - margin - width from the leading edge leaves exactly the margin at the
    // trailing edge: x is W - 20 - width left to right, and 20 right to left.
    add(gold_, lead(gold_, W - margin - gold_->width()), ty, beyondTrail(gold_), ty, Transitions::EASE_OUT);
    ty += gold_->height() + 10;
    add(energy_, lead(energy_, W - margin - energy_->width()), ty, beyondTrail(energy_), ty, Transitions::EASE_OUT);
    ty += energy_->height() + 10;
    if (freeEnergyBtn_) {
        const float fx = lead(freeEnergyBtn_, W - margin - freeEnergyBtn_->width());
        add(freeEnergyBtn_, fx, ty, beyondTrail(freeEnergyBtn_), ty, Transitions::EASE_OUT, 0.1);
    }

    // The cups at the bottom centre, the shop on their trailing side.
    const float cupsX = (W - cups_->width()) / 2;
    const float cupsY = H - cups_->height() - 22;
    // For W = 1280 and cups 200 wide, cupsX is 540. Left to right the shop starts at 740 + 24 =
    // 764. Right to left the offset is also 764, so a 100 wide shop gets x = 416 and ends at 516,
    // again 24 from the cups.
    const float shopLead = (ltr ? cupsX + cups_->width() : W - cupsX) + 24;
    const float shopY = H - shop_->height() - 12;
    add(shop_, lead(shop_, shopLead), shopY, beyondTrail(shop_), shopY, Transitions::EASE_OUT_BACK);
    // Last: its end is the end of the enter animation.
    add(cups_, cupsX, cupsY, cupsX, H + margin, Transitions::EASE_OUT_BACK);
    return slots;
}

void MainMenu::layout() {
    // Puts everything at rest at once, so callers hold it back while a slide is running. The arrow
    // comes last because it is placed from the row's final position.
    if (!initialized_ || isDisposed_) return;
    placeRowAndLogo();
    for (const auto& slot : secondWave()) slot.object->setPosition(slot.x, slot.y);
    placeArrow();
}

void MainMenu::placeRowAndLogo() {
    const float W = static_cast<float>(App::DESIGN_W());
    // A row that reports no height yet falls back to the height its mode will give it.
    const float rowH = row_->height() > 0 ? row_->height() : (tutorialMode_ ? ROW_HEIGHT_TUTORIAL : ROW_HEIGHT);
    row_->setWidth(W);
    row_->setX(0);
    row_->setY(ROW_BOTTOM - rowH);
    // The row's content is laid out now, so that the maximum scroll position read next fits the
    // new width. Right to left starts at that far end, where the first tile stands.
    row_->validate();
    if (direction().orientation < 0) row_->setHorizontalScrollPosition(row_->maxHorizontalScrollPosition());
    // The scale goes back to 1 before measuring; otherwise a logo shrunk by an earlier layout
    // would be shrunk from its reduced height. A logo 400 high with room for 300 ends at 0.75, and
    // a smaller one is not enlarged.
    logo_->setScale(1);
    logo_->setX(W / 2);
    // The logo fills the room between the top controls and the row.
    const float logoRoom = ROW_BOTTOM - rowH + ROW_FREE_BELOW - 20;
    const float logoH = logo_->height();
    if (logoH > logoRoom && logoH > 0) logo_->setScale(logoRoom / logoH);
    // The logo's pivot is its centre, so this y is the middle of the picture, not its top.
    logo_->setY(std::max(20.f, (ROW_BOTTOM - rowH) / 2 + 10));
}

void MainMenu::runSecondWave(bool in, std::function<void()> done) {
    auto slots = secondWave();
    std::weak_ptr<int> life = life_;
    for (const auto& slot : slots) {
        platform::FrameClock::main().removeTweens(slot.object.get());
        // Only the way in sets a starting point. On the way out the elements leave from wherever
        // they are, even from the middle of a slide.
        if (in) slot.object->setPosition(slot.fromX, slot.fromY);
        auto tx = UITween::to(slot.object, ANIMATION_TIME, slot.transition, UITween::Prop::X, in ? slot.x : slot.fromX);
        auto ty = UITween::to(slot.object, ANIMATION_TIME, slot.transition, UITween::Prop::Y, in ? slot.y : slot.fromY);
        tx->setDelay(slot.delay);
        ty->setDelay(slot.delay);
        // The cups move only vertically, their start and resting x being equal, so their Y tween
        // marks the end of the wave. Hooking both tweens would run done twice.
        if (slot.object == cups_)
            ty->onComplete([life, done] {
                if (!life.expired() && done) done();
            });
    }
}

void MainMenu::playEnterAnimations() {
    if (!initialized_ || isDisposed_) return;
    isEnterAnimationOver_ = false;
    // Places everything at rest first, because the row's y and the logo's scale read below are the
    // values the tweens return to.
    layout();
    auto& clock = platform::FrameClock::main();
    // An earlier row tween must go together with its completion, or it would start a second wave
    // of its own.
    clock.removeTweens(row_.get());
    clock.removeTweens(logo_.get());
    const float restY = row_->y();
    row_->setY(App::DESIGH_H + 20);
    const float logoScale = logo_->scaleX();
    // Starts at a tenth of the fitted scale, not of full size: a logo fitted to 0.75 grows from
    // 0.075 to 0.75.
    logo_->setScale(0.1f * logoScale);
    UITween::to(logo_, ANIMATION_TIME, Transitions::EASE_OUT_BACK, UITween::Prop::Scale, logoScale);
    // Until the second wave runs, its elements wait off screen.
    for (const auto& slot : secondWave()) slot.object->setPosition(slot.fromX, slot.fromY);
    std::weak_ptr<int> life = life_;
    UITween::to(row_, ANIMATION_TIME, Transitions::EASE_OUT_BACK, UITween::Prop::Y, restY)
        ->onComplete([this, life] {
            if (life.expired()) return;
            runSecondWave(true, [this, life] {
                if (life.expired()) return;
                isEnterAnimationOver_ = true;
                layout();
            });
        });
}

void MainMenu::playExitAnimations(Callback finishCallback) {
    isEnterAnimationOver_ = false;
    // No press may start another switch while the menu leaves. The end of the wave turns touch on
    // again, because the menu stays in history and the same object is shown later.
    setTouchable(false);
    host_->closeOwnProfile();
    // An enter animation still under way ends here, the row and the logo in
    // place: its second wave, due once the row is in, would otherwise take
    // the exit's tweens and with them the end of the exit, and the switch to
    // the next screen (the game a rejoin opens on the menu's first frames)
    // would never finish.
    auto& clock = platform::FrameClock::main();
    clock.removeTweens(row_.get());
    clock.removeTweens(logo_.get());
    if (initialized_ && !isDisposed_) placeRowAndLogo();
    std::weak_ptr<int> life = life_;
    // The finish callback runs only if the menu is still alive when the cups have left, and after
    // the loading indicator is gone, so the next screen does not inherit it.
    runSecondWave(false, [this, life, finishCallback] {
        if (life.expired()) return;
        removeLoading();
        setTouchable(true);
        if (finishCallback) finishCallback();
    });
}

void MainMenu::onResume() {
    // 1.
    setRowEnabled(true);
    if (shop_) shop_->setEnabled(true);
    // 2. Outside tutorial mode every return checks the cue again; a menu
    // built in tutorial mode turns its controls on the first time.
    const auto& prefs = App::_I_().preferences;
    if (prefs && !prefs->tutorialModeOn()) {
        if (tutorialMode_) {
            // Cleared before the controls change, so that the match tiles go through the normal
            // checks and costs from now on. News held back by the tutorial can then appear in the
            // same resume.
            tutorialMode_ = false;
            applyTutorialMode(false);
        }
        checkCueExp();
        if (isNewerNews_) showNews();
    }
    // 3. The base resume: back-key handler, resize listening, layout, enter animation, data.
    BaseScr::onResume();
    // 4. Back on the menu, no matchmaking, match or chat room stays open.
    host_->leaveRooms();
}

// ---------------------------------------------------------------- events and disposal

void MainMenu::listenApp(const std::string& type, std::function<void(platform::Event&)> fn) {
    auto& events = App::_I_().events;
    if (!events) return;
    // One listener per event type: registering again replaces the earlier one. Without this the
    // old handle would be overwritten in the map and could no longer be removed.
    unlistenApp(type);
    appListeners_[type] = events->addEventListener(type, std::move(fn));
}

void MainMenu::unlistenApp(const std::string& type) {
    const auto it = appListeners_.find(type);
    if (it == appListeners_.end()) return;
    // The menu may be destroyed after the application object, in which case there is no dispatcher
    // to detach from; the entry is erased either way, which lets dispose loop until the map is
    // empty.
    if (App::hasInstance() && App::_I_().events) App::_I_().events->removeEventListener(it->second);
    appListeners_.erase(it);
}

// The caller must have checked that the tournament timers exist. The tournament tile must already
// be built, since the labels take their width from it.
void MainMenu::startTimer() {
    const auto& timers = App::_I_().tourTimer;
    auto& holder = tiles_[3].holder;
    const float tileW = tiles_[3].button->width();
    auto make = [&](bool shadow) {
        auto l = MyLabel::create();
        l->setName(shadow ? "tournament-countdown-shadow" : "tournament-countdown");
        platform::TextFormat format = UITheme::TEXT_FORMAT_18;
        if (shadow) format.color = 0x000000;
        l->style(format);
        l->textHorizontalAlign("center");
        // 4 narrower than the tile, so the shadow 2 further right stays on it.
        l->setWidth(tileW - 4);
        l->setTouchable(false);
        if (shadow) l->setAlpha(0.7f);
        return l;
    };
    // Added before the text so that it is drawn beneath it. The two labels are created and reset
    // together, so updateTimer tests only one of them.
    countdownShadow_ = make(true);
    countdown_ = make(false);
    // The shadow lies under the text; both are one mark on the tile.
    countdownShadow_->setLayoutRole(platform::LayoutRole::Over);
    countdown_->setLayoutRole(platform::LayoutRole::Over);
    holder->addChild(countdownShadow_);
    holder->addChild(countdown_);
    updateTimer();
    // Below the tile, on the line the cost labels take under the match tiles.
    const float y = tiles_[3].button->height() + 8;
    // On a 200 wide tile both labels are 196 wide: the text spans 1 to 197 and its shadow 3 to
    // 199.
    countdown_->setPosition(1, y);
    countdownShadow_->setPosition(3, y + 2);
    countdownTick_ = timers->addHandlerCallback([this] { updateTimer(); });
    countdownStart_ = timers->addLegendsStartCallback([this] { stopTimer(); });
}

void MainMenu::updateTimer() {
    const auto& timers = App::_I_().tourTimer;
    if (!countdown_ || !timers) return;
    const std::string text = StringUtils::secondsToString(static_cast<long long>(timers->getTimeToTournament()));
    // The timer may tick more often than the text changes, and an unchanged text is not set again.
    if (countdown_->text() == text) return;
    countdown_->setText(text);
    countdownShadow_->setText(text);
}

// Runs when the tournament starts and again from dispose, so it has to work with no countdown
// shown: the labels are checked and the handles end at 0.
void MainMenu::stopTimer() {
    if (const auto& timers = App::_I_().tourTimer) {
        timers->removeHandlerCallback(countdownTick_);
        timers->removeLegendsStartCallback(countdownStart_);
    }
    countdownTick_ = countdownStart_ = 0;
    if (countdown_) countdown_->removeFromParent();
    if (countdownShadow_) countdownShadow_->removeFromParent();
    countdown_.reset();
    countdownShadow_.reset();
}

void MainMenu::dispose() {
    // Both the screen stack and the destructor may call this, so a second call must do nothing.
    if (isDisposed_) return;
    removeLoading();
    stopTimer();
    freeEnergy_->dispose();
    auto& clock = platform::FrameClock::main();
    if (bannerCall_) clock.remove(bannerCall_);
    bannerCall_ = 0;
    // Tweens are removed while the children are still attached, before the base class disposes of
    // the screen; a tween left on the clock would go on running for an element of a dead menu.
    for (const auto& o : children()) clock.removeTweens(o.get());
    if (arrow_) clock.removeTweens(arrow_.get());
    if (gold_ && goldTouch_) gold_->removeEventListener(goldTouch_);
    if (energy_ && energyTouch_) energy_->removeEventListener(energyTouch_);
    goldTouch_ = energyTouch_ = 0;
    while (!appListeners_.empty()) unlistenApp(appListeners_.begin()->first);
    // From here on the delayed and animation callbacks that hold this token see it expired and
    // return without touching the menu.
    life_.reset();
    isDisposed_ = true;
    BaseScr::dispose();
}
