/*
 * Builds and runs the controls and notices laid over a pool match. initialize() creates the parts,
 * subscribes to the game and its controllers, and hooks advanceTime() to the clock; from then on
 * game events bring notices and chat bubbles, while each frame refreshes power, enabled states and
 * the waiting displays. Input goes the other way, from the power bar, spin selector, menu and chat
 * lists to the controllers or the game. The menu, quick chat and spin overlay share one modalWall,
 * so one of them can be open at a time. Callbacks check the life_ token, which dispose() drops
 * before it takes the rest apart.
 */
#include "ui/hud/PoolHUD.h"

#include <cmath>
#include <string>

#include "App.h"
#include "Log.h"
#include "billiard/PoolGame.h"
#include "billiard/PoolGameEvents.h"
#include "billiard/ctrl/LocalPlayerController.h"
#include "billiard/ctrl/PlayerControlEvent.h"
#include "billiard/multi/IMatchRoom.h"
#include "billiard/multi/IRemoteMessenger.h"
#include "billiard/rules/Faul.h"
#include "billiard/rules/TurnType.h"
#include "data/local/UserPreferences.h"
#include "data/model/ChatDataModel.h"
#include "data/model/PublicUserDataModel.h"
#include "data/model/UserDataModel.h"
#include "global/Config.h"
#include "data/user/UserDataContext.h"
#include "lang/LanguageManager.h"
#include "lang/Strings.h"
#include "platform/anim/Transitions.h"
#include "platform/display/DisplayEvents.h"
#include "platform/display/TouchEvent.h"
#include "ui/IClickSound.h"
#include "ui/UITheme.h"
#include "ui/component/IngameMenuRow.h"
#include "ui/component/UIImages.h"
#include "ui/hud/HudTween.h"
#include "ui/hud/InGameChatItemRenderer.h"
#include "ui/hud/InGameEmojiChatItemRenderer.h"
#include "ui/hud/InGameMenu.h"
#include "ui/hud/InGameMenuItemRenderer.h"
#include "ui/hud/aiming/BallSpinSelector.h"
#include "ui/hud/aiming/PowerBar.h"
#include "ui/hud/aiming/PowerBarContainer.h"
#include "ui/hud/aiming/PreciseAimingArea.h"
#include "ui/popups/ConfirmationPopup.h"
#include "ui/popups/PopupController.h"

namespace {
constexpr double PI = 3.141592653589793;
constexpr double CHAT_COOLDOWN = 2;
constexpr double SPIN_TWEEN = 0.3;

UserPreferences* prefs() { return App::hasInstance() ? App::_I_().preferences.get() : nullptr; }
// Needs a running App with its language manager in place, unlike prefs(), which gives null when
// there is no App.
const Strings& strings() { return App::_I_().languages->STRINGS(); }
std::shared_ptr<const ChatDataModel> chatById(int id) {
    // Negative ids are turned away before the cast below, which would make -1 the key 4294967295.
    if (!App::hasInstance() || !App::_I_().config || id < 0) return nullptr;
    const auto& chats = App::_I_().config->chats;
    auto it = chats.find(static_cast<std::uint32_t>(id));
    return it == chats.end() ? nullptr : it->second;
}
} // namespace

PoolHUD::~PoolHUD() = default;

const ComponentsOrientationMap& PoolHUD::dir() const { return uiDirection(); }

// Uses the game's own clock while a game is attached and the main clock otherwise. The answer can
// change once context is cleared, so callbacks must be removed before that.
platform::FrameClock& PoolHUD::clock() const {
    return context && context->frameClock ? *context->frameClock : platform::FrameClock::main();
}

PowerBar& PoolHUD::powerBar() const { return *cuePowerBarContainer->cuePowerBar; }

void PoolHUD::initialize(PoolGame& game, double width, double height) {
    context = &game;
    // The local player is at index 1 only when player 1 is remote and player 2 is local. Two local
    // players give index 0.
    playerIndex = (game.player1().ctrl().isRemote() && game.player2().ctrl().isLocal) ? 1 : 0;
    std::weak_ptr<char> alive = life_;
    // Wraps a handler so that it does nothing once life_ is gone. The handlers capture a plain
    // this, and some may still be called after the HUD has been disposed.
    auto guard = [alive](auto fn) {
        return [alive, fn](auto&&... a) {
            if (!alive.expired()) fn(a...);
        };
    };

    messages = MessageLog::create(clock());
    // Notices are shown over the table's bottom rail, their plate's lower
    // edge hanging 10 px past the screen's bottom by design.
    messages->setLayoutRole(platform::LayoutRole::Over);
    messages->setMayLeaveScreen(true);
    addChild(messages);

    header = HUDHeader::create();
    header->initialize(game);
    addChild(header);

    cuePowerBarContainer = PowerBarContainer::create();
    // Dragging and releasing go out as events on the local controller; the bar does not touch the
    // shot itself. Without a local controller both are dropped.
    cuePowerBarContainer->cuePowerBar->callbacks.onDrag = guard([this](double v) {
        if (context && context->localControl) context->localControl->dispatchEventWith(PlayerControlEvent::CHANGE_POWER, v);
    });
    cuePowerBarContainer->cuePowerBar->callbacks.onRelease = guard([this] {
        if (context && context->localControl) context->localControl->dispatchEventWith(PlayerControlEvent::PLAY_SHOT);
    });
    addChild(cuePowerBarContainer);

    preciseAim = PreciseAimingArea::create(game);
    {
        // The roller's layout box (its background) hangs from its bottom-left corner.
        const auto box = preciseAim->localBounds();
        preciseAim->setPivot(box.x, box.y + box.height);
    }
    addChild(preciseAim);

    // The chat button exists only when the game has a messenger, so the rest of the class has to
    // test chatBtn before using it.
    if (game.msgr) {
        chatBtn = MyTextureButton::fromName("ingame-chat-btn");
        chatBtn->setName("ingame-chat-btn");
        chatBtn->validate();
        chatBtn->alignPivotToCenter();
        chatBtn->addEventListener(platform::Button::TRIGGERED, guard([this](platform::Event&) { openQuickChat(); }));
        addChild(chatBtn);
    }

    menuBtn = MyTextureButton::fromName("ingame-menu-btn");
    menuBtn->validate();
    menuBtn->alignPivotToCenter();
    menuBtn->addEventListener(platform::Button::TRIGGERED, guard([this](platform::Event&) {
        // The button toggles: a second press closes the menu. While the chat or spin overlay is
        // open, openMenu() returns early because the wall is already up.
        if (inGameMenu)
            removeDropDowns();
        else
            openMenu();
    }));
    addChild(menuBtn);

    spinComponent = BallSpinSelector::create(false, 0, 0, clock());
    spinComponent->addEventListener(BallSpinSelector::TRIGGERED,
                                    guard([this](platform::Event&) { openSpinOverlay(); }));
    addChild(spinComponent);

    chatSprite = platform::Container::create();
    addChild(chatSprite);

    waitingForOpponentMsg = WaitingOppMsg::create();
    waitingForOpponentMsg->setVisible(false);
    // The pivot is the middle of the lower edge, so placeNotices() can stand the box on the bottom
    // of the screen by giving y = H.
    waitingForOpponentMsg->setPivot(waitingForOpponentMsg->designWidth() / 2, waitingForOpponentMsg->designHeight());
    addChild(waitingForOpponentMsg);

    slowConnectionIcon = UIImages::image("bad-network");
    slowConnectionIcon->setVisible(false);
    slowConnectionIcon->setAlpha(0.3f);
    slowConnectionIcon->setTouchable(false);
    addChild(slowConnectionIcon);

    waitingForOpponentLabel = MyLabel::create();
    waitingForOpponentLabel->setName("waitingForOpponentLabel");
    waitingForOpponentLabel->style(UITheme::TEXT_FORMAT_30);
    waitingForOpponentLabel->textHorizontalAlign("center");
    waitingForOpponentLabel->setVisible(false);
    // Starts transparent as well as hidden, because stepWaiting() derives the label's visibility
    // from its alpha.
    waitingForOpponentLabel->setAlpha(0);
    waitingForOpponentLabel->setTouchable(false);
    addChild(waitingForOpponentLabel);

    ballsDistributedLabel = MyLabel::create();
    ballsDistributedLabel->style(UITheme::TEXT_FORMAT_30);
    ballsDistributedLabel->setVisible(false);
    ballsDistributedLabel->setTouchable(false);
    addChild(ballsDistributedLabel);

    clockHandle_ = clock().addFunction(guard([this](double t) { advanceTime(t); }), life_);

    gameListeners_.push_back(
        game.addEventListener(PoolGameEvents::TURN_ENDED, guard([this](platform::Event&) { onTurnEnded(); })));
    gameListeners_.push_back(
        game.addEventListener(PoolGameEvents::TURN_STARTED, guard([this](platform::Event&) { onTurnStarted(); })));
    gameListeners_.push_back(game.addEventListener(PoolGameEvents::CHAT_RECEIVE, guard([this](platform::Event& e) {
        // The pointer form of any_cast gives null for another payload type instead of throwing, so
        // such an event is ignored.
        if (const int* id = std::any_cast<int>(&e.data())) onChatReceive(*id);
    })));
    gameListeners_.push_back(game.addEventListener(PoolGameEvents::CHAT_SEND, guard([this](platform::Event& e) {
        if (const int* id = std::any_cast<int>(&e.data())) onChatSend(*id);
    })));
    gameListeners_.push_back(
        game.addEventListener(PoolGameEvents::MATCH_ENDED, guard([this](platform::Event&) { onMatchEnded(); })));
    // Both controllers are followed, so the small spin ball also shows a spin set by the opponent.
    for (const auto& p : game.players) {
        auto ctrl = p->ctrlPtr();
        if (!ctrl) continue;
        auto h = ctrl->addEventListener(PlayerControlEvent::SET_SPIN, guard([this](platform::Event& e) {
            const auto* spin = std::any_cast<platform::Vec2>(&e.data());
            if (!spin) {
                Log::e("PoolHUD: a spin event without a spin point ignored");
                return;
            }
            if (spinComponent) spinComponent->setSpin(spin->x, spin->y);
        }));
        // The controller is kept next to its handle, since dispose() must remove each listener
        // from the controller that issued it.
        ctrlListeners_.emplace_back(ctrl, h);
    }

    // The size comes first because the orientation call arranges everything again and needs a
    // width and height to work with.
    updateSize(width, height, 1);
    setPowerBarOrientation(prefs() ? prefs()->powerBarOrientation() : PowerBar::ORIENTATION_VERTICAL);
}

void PoolHUD::updateSize(double width, double height, double scaleFactor) {
    _width = width;
    _height = height;
    _scaleFactor = scaleFactor;
    arrangeElements();
}

// Stores the choice in the preferences, turns the bar and lays the HUD out again. During
// initialize() it writes back the value it has just read.
void PoolHUD::setPowerBarOrientation(int orientation) {
    if (!cuePowerBarContainer) return;
    if (auto* p = prefs()) p->setPowerBarOrientation(orientation);
    powerBar().setOrientation(orientation);
    cuePowerBarContainer->setRotation(orientation == PowerBar::ORIENTATION_VERTICAL ? static_cast<float>(-PI / 2) : 0.0f);
    arrangeElements();
}

void PoolHUD::arrangeElements() {
    // Nothing can be placed before initialize() has built the parts; a size given earlier is kept
    // in the fields and used then.
    if (!header) return;
    const double W = _width, H = _height, s = _scaleFactor;
    const double a = App::STAGE_ASPECT_RATIO();
    const auto& d = dir();
    const int o = d.orientation, R = d.RTLneededOffsetValue, L = d.LTRneededOffsetValue;
    // The side margin factor grows with the aspect ratio: 0.3 at 4:3, 0.7 at about 5:3 and 0.83 at
    // 16:9.
    const double k = 0.7 - 1.2 * (1.66667 - a);
    // Half of the 94-unit header height after scaling, cut to whole pixels twice: scale 1 gives
    // 47, scale 1.5 gives 141 and then 70. Buttons centred at this distance from both edges sit
    // evenly in the corner.
    const double m = std::floor(static_cast<double>(static_cast<long long>(94 * s)) / 2);

    powerBar().setScale(static_cast<float>(s));
    if (powerBar().orientation() == PowerBar::ORIENTATION_VERTICAL) {
        cuePowerBarContainer->setScaleX(1);
        // The container is turned by a quarter, so its local y runs across the screen. Mirroring
        // for the reading direction therefore goes on scaleY here and on scaleX in the horizontal
        // case.
        cuePowerBarContainer->setScaleY(static_cast<float>(o));
        cuePowerBarContainer->setRotation(static_cast<float>(-PI / 2));
        // The height is read after scale and rotation are set, because both change it. The
        // container's origin is its lower end on screen: with H 480 and a height of 300 it lands
        // at y 429.
        const double hh = cuePowerBarContainer->height();
        cuePowerBarContainer->setPosition(static_cast<float>(25 * k * s * o + W * R), static_cast<float>(0.55 * (H + hh)));
    } else {
        cuePowerBarContainer->setScaleX(static_cast<float>(o));
        cuePowerBarContainer->setScaleY(1);
        cuePowerBarContainer->setRotation(0);
        const double hw = cuePowerBarContainer->width(), hh = cuePowerBarContainer->height();
        cuePowerBarContainer->setPosition(static_cast<float>((0.3 * W - 0.5 * hw) * o + W * R), static_cast<float>(H - hh));
    }

    preciseAim->setScale(static_cast<float>(s));
    // Read after the scale has been set, since the position below depends on the drawn size.
    const double rw = preciseAim->width(), rh = preciseAim->height();
    preciseAim->setPosition(static_cast<float>(-25 * k * s * o + (W - rw) * L), static_cast<float>(0.55 * (H + rh)));

    header->updateScaleFactor(s);
    // Centres a header 800 units wide: at scale 1 on a screen 960 wide it starts at x 80. On a
    // screen narrower than the header x is negative and both ends are cut equally.
    header->setPosition(static_cast<float>(std::round((W - 800 * s) * 0.5)), 0);

    menuBtn->setScale(static_cast<float>(s));
    // With o = 1 and R = 0 the centre is m from the left edge; with o = -1 and R = 1 it is m from
    // the right edge. The other mirrored positions follow the same pattern.
    menuBtn->setPosition(static_cast<float>(m * o + W * R), static_cast<float>(m));
    if (chatBtn) {
        chatBtn->setScale(static_cast<float>(s));
        chatBtn->setPosition(menuBtn->x(), static_cast<float>(H - m));
    }
    spinComponent->setScale(static_cast<float>(s));
    spinComponent->setPosition(static_cast<float>(-m * o + W * L), static_cast<float>(m));
    // An open wall has to follow a resize, or part of the screen would be left undimmed and open
    // to touches.
    if (modalWall) modalWall->setSize(static_cast<float>(W), static_cast<float>(H));
    placeNotices();
}

void PoolHUD::placeNotices() {
    const double W = _width, H = _height, s = _scaleFactor;
    const double a = App::STAGE_ASPECT_RATIO();
    const int o = dir().orientation;
    // A distance from the screen's middle, interpolated by aspect ratio: 0.068 of the width at 4:3
    // and 0.108 at 16:9. A width of 1000 gives 68 and 108.
    const double d = 0.108 * W + (0.068 * W - 0.108 * W) * (1 - (a - 4.0 / 3) / (4.0 / 9));

    messages->setScale(static_cast<float>(s));
    const double logCentre = std::floor(W / 2) + (d + 137 * s) * o;
    // The box's lower edge stays 10 pixels below the screen at every scale. At scale 2 the log
    // stands at H - 26, and BOX_BOTTOM adds 36 to reach H + 10.
    messages->setPosition(static_cast<float>(logCentre - 137 * s), static_cast<float>(H + 10 - MessageLog::BOX_BOTTOM * s));

    waitingForOpponentMsg->setScale(static_cast<float>(s));
    waitingForOpponentMsg->setPosition(
        static_cast<float>(std::floor(W / 2) - (d + std::floor(waitingForOpponentMsg->designWidth() / 2)) * o),
        static_cast<float>(H));

    waitingForOpponentLabel->setScale(static_cast<float>(s));
    waitingForOpponentLabel->setPosition(static_cast<float>(std::round(W / 2)), static_cast<float>(std::round(H / 2)));

    slowConnectionIcon->setScale(static_cast<float>(s));
    slowConnectionIcon->setSize(static_cast<float>(0.08 * W), static_cast<float>(0.08 * W));
    slowConnectionIcon->setScale(1);
    slowConnectionIcon->setPivot(slowConnectionIcon->width() / 2, slowConnectionIcon->height() / 2);
    slowConnectionIcon->setPosition(static_cast<float>(std::round(W / 2)), static_cast<float>(std::round(0.42 * H)));
}

// --- match events

void PoolHUD::onTurnStarted() {
    if (!context) return;
    header->setPlayerTurn(context->rules->currentPlayerIndex() == 0);
    powerBar().setCueAsset(context->currentPlayer().cueTextureAssetName());

    const bool rtl = dir().orientation < 0;
    // The name goes before the text in left-to-right layouts and after it in right-to-left ones.
    // No space is added, so the strings must bring their own.
    auto join = [rtl](const std::string& name, const std::string& text) { return rtl ? text + name : name + text; };
    auto nameOf = [](const Player& p) {
        return p.userData() && p.userData()->username ? *p.userData()->username : std::string();
    };
    // A foul reported at a turn start belongs to the turn before, so it is announced with the name
    // of the player who is now the opponent.
    if (auto faul = context->rules->lastFaul()) notify(join(nameOf(context->currentOpponent()), faul->text));
    const TurnType& type = context->rules->turnType();
    // Breaking is tested first, so a turn that is both a break and ball in hand brings one notice,
    // not two.
    if (type.isBreaking())
        notify(join(nameOf(context->currentPlayer()), strings().isBreaking));
    else if (type.isInHand())
        notify(join(nameOf(context->currentPlayer()), strings().hasCueBallInHand));

    // The local player learns their group once, at the turn start that
    // follows the assignment.
    const std::vector<int> group = context->rules->getGroupBallsLeft(playerIndex);
    // timeDistributedBalls leaves 0 once the label has been on screen for a frame, which stops a
    // second showing. The size test lets the label through only when the group list has grown
    // since the last turn start.
    if (group.size() > lastTurnBallsLength && !group.empty() && timeDistributedBalls == 0 &&
        !ballsDistributedLabel->visible()) {
        // The first ball left decides the text: ball 3 is below 9 and means solids, ball 11 means
        // stripes.
        ballsDistributedLabel->setText(group.front() < 9 ? strings().youAreSolids : strings().youAreStripes);
        ballsDistributedLabel->validate();
        // The pivot is taken at scale 1 so that it is in the label's own units; the real scale is
        // put on afterwards.
        ballsDistributedLabel->setScale(1);
        ballsDistributedLabel->alignPivotToCenter();
        ballsDistributedLabel->setScale(static_cast<float>(_scaleFactor));
        ballsDistributedLabel->setPosition(static_cast<float>(std::floor(_width / 2)), static_cast<float>(std::floor(_height / 2)));
        ballsDistributedLabel->setVisible(true);
        ballsDistributedLabel->setTouchable(false);
    }
    lastTurnBallsLength = group.size();
    // Each turn starts with the countdown far above the 45.5 seconds at which stepWaiting() starts
    // to show it.
    opponentTimeoutCountdown.setSecondsLeft(3600);
}

void PoolHUD::onTurnEnded() {
    if (cuePowerBarContainer) powerBar().onTurnEnd();
}

// Once the match is over there is nothing left to surrender, so an open prompt is taken away.
void PoolHUD::onMatchEnded() { removeExitAlert(); }

// --- per frame

void PoolHUD::advanceTime(double time) {
    if (!context) return;
    chatSendTime += time;
    // onChatSend() sets the time back to 0 and disables the button, so it comes back a little over
    // 2 seconds after the last sent phrase.
    if (chatBtn && chatSendTime > CHAT_COOLDOWN) chatBtn->setEnabled(true);

    stepSlowConnection();

    // The controls work only when the current player may shoot and is driven by a
    // LocalPlayerController. During the opponent's turn they stay visible but disabled.
    const bool usable = context->currentPlayerCanShoot() &&
                        dynamic_cast<LocalPlayerController*>(&context->currentPlayer().ctrl()) != nullptr;
    spinComponent->setEnabled(usable);
    preciseAim->setEnabled(usable);
    powerBar().setEnabled(usable);
    preciseAim->advanceTime(time);
    // The power comes from whoever has the turn, so the bar also follows the opponent's pull while
    // it is disabled.
    powerBar().setPower(context->currentPlayer().ctrl().powerNormalized());
    powerBar().advanceTime(time);

    // A bubble may remove itself while advancing.
    for (auto bubble : {myChatBubble, opponentChatBubble})
        if (bubble) bubble->advanceTime(time);

    header->update();
    stepWaiting(time);
    stepBallsLabel(time);
}

// Drives the pulse of the bad-network icon by counting calls, not seconds. The fade in starts at
// count 0 and the fade out at 30; the count wraps after 61, so one cycle is 62 calls.
void PoolHUD::stepSlowConnection() {
    if (!context->msgr || !context->matchRoom) return;
    if (animationTime == 0 || animationTime == 30) {
        const bool in = animationTime == 0;
        auto& main = platform::FrameClock::main();
        // The earlier tween goes first, or two of them would write the same alpha. The pulse runs
        // on the main clock, not on clock(), and has to be removed from there.
        if (pulse_) main.remove(pulse_.get());
        slowConnectionIcon->setAlpha(in ? 0.2f : 0.8f);
        pulse_ = hudtween::to(main, slowConnectionIcon, in ? 0.25 : 0.75, &platform::DisplayObject::alpha,
                              &platform::DisplayObject::setAlpha, in ? 0.8 : 0.2, in ? "easeInQuint" : "easeOutQuint");
    }
    animationTime = animationTime > 60 ? 0 : animationTime + 1;
    const bool slow = context->matchRoom->isConnectionSlow();
    // Only visibility depends on the connection. The pulse keeps running while hidden, so the icon
    // appears at whatever point the cycle has reached.
    slowConnectionIcon->setVisible(slow);
}

void PoolHUD::stepWaiting(double time) {
    const PoolGamePhase& ph = context->phase();
    // An offline opponent matters when the local player is not on turn or the phase is idle; a
    // waiting phase counts on its own. Before the rack and after the end of the game neither shows
    // anything.
    const bool waiting = ((opponentOffline && (!context->isLocalTurn() || ph.isIdle())) || ph.isWaiting()) &&
                         !ph.isGameOver() && !ph.isPreRack();
    const double left = opponentTimeoutCountdown.secondsLeft();
    // Waiting has two displays: the small box while more than 45.5 seconds are left, and the large
    // centred label with the seconds from there on.
    const bool countdown = waiting && left <= 45.5;
    waitingForOpponentFlag = waiting;
    waitingForOpponentLabelFlag = countdown;
    if (waiting) {
        waitingForOpponentTime += time;
        const double whole = std::trunc(left);
        // The seconds are cut, not rounded, so 45.5 reads 45. At -1 and below a blank is shown;
        // -0.4 is cut to zero and still reads 0.
        const std::string secs = whole < 0 ? std::string(" ") : std::to_string(static_cast<long long>(whole));
        waitingForOpponentLabel->setText(strings().waitingForOpponentDevice + "\n" + secs);
        waitingForOpponentLabel->validate();
        // The pivot is found at scale 1 because the text, and with it the width, changes as the
        // seconds run; then the scale is restored.
        const float sc = waitingForOpponentLabel->scaleX();
        waitingForOpponentLabel->setScale(1);
        waitingForOpponentLabel->alignPivotToCenter();
        waitingForOpponentLabel->setScale(sc);
        // Fades in by 0.03 a frame, so about 34 frames from nothing to full. The fade out below
        // takes 0.1 a frame, about 10 frames.
        if (countdown && waitingForOpponentLabel->alpha() < 1)
            waitingForOpponentLabel->setAlpha(std::min(1.0f, waitingForOpponentLabel->alpha() + 0.03f));
    } else {
        waitingForOpponentTime = 0;
        if (waitingForOpponentLabel->alpha() > 0)
            waitingForOpponentLabel->setAlpha(std::max(0.0f, waitingForOpponentLabel->alpha() - 0.1f));
    }
    // Follows alpha rather than the waiting flag, so the label stays visible until its fade out
    // has ended.
    waitingForOpponentLabel->setVisible(waitingForOpponentLabel->alpha() > 0);
    // The box waits for more than 4 seconds of unbroken waiting, so short gaps do not make it
    // flash. The time returns to 0 as soon as waiting ends.
    waitingForOpponentMsg->setVisible(waiting && !countdown && waitingForOpponentTime > 4);
}

void PoolHUD::stepBallsLabel(double time) {
    if (!ballsDistributedLabel->visible()) return;
    timeDistributedBalls += time;
    const double f = timeDistributedBalls / 3;
    // The cubic keeps the label clear at first and drops it late: alpha is 0.875 after 1.5 seconds
    // and 0 after 3. In that time it rises 120 units at scale 1.
    const double alpha = 1 - f * f * f;
    ballsDistributedLabel->setAlpha(static_cast<float>(std::max(0.0, alpha)));
    ballsDistributedLabel->setY(static_cast<float>(ballsDistributedLabel->y() - time * 40 * _scaleFactor));
    if (alpha <= 0) ballsDistributedLabel->setVisible(false);
}

// --- dimming wall, menu, quick chat

void PoolHUD::addModalWall() {
    modalWall = platform::Quad::create(static_cast<float>(_width), static_cast<float>(_height), 0x000000);
    modalWall->setAlpha(0.5f);
    modalWall->setTouchable(true);
    // The wall dims the whole screen, the table and the HUD, under an open
    // menu or chat: it is drawn over them by design.
    modalWall->setLayoutRole(platform::LayoutRole::Over);
    addChild(modalWall);
}

void PoolHUD::openMenu() {
    // A standing wall means that a menu, chat or spin overlay is open or still closing, so nothing
    // else opens on top of it.
    if (modalWall || !context) return;
    addModalWall();
    std::weak_ptr<char> alive = life_;
    wallListener_ = addTouchEndListener(*modalWall, [this, alive] {
        if (!alive.expired()) removeDropDowns();
    });
    auto* p = prefs();
    // Without preferences the rows show both switches off and quality 0.
    auto rows = InGameMenu::content(p && p->tapToAim(), p && p->chatMuted(), p ? p->graphicsQuality() : 0);
    inGameMenu = platform::List::create();
    inGameMenu->setItemRendererFactory([] { return InGameMenuItemRenderer::create(); });
    // Rows stand at their panel's own height; without a size the list would
    // space them by its default row height and pile them up.
    inGameMenu->setItemSize(IngameMenuRow::WIDTH, IngameMenuRow::HEIGHT);
    std::vector<std::any> items(rows.begin(), rows.end());
    inGameMenu->setItems(items);
    inGameMenu->setScale(static_cast<float>(_scaleFactor));
    // The menu drops over the dimmed HUD.
    inGameMenu->setLayoutRole(platform::LayoutRole::Over);
    addChild(inGameMenu);
    inGameMenu->validate();
    const auto& d = dir();
    const float lw = inGameMenu->width();
    // The measured width includes the scale while a pivot is in the list's own units, hence the
    // division. A drawn width of 300 at scale 1.5 puts the pivot at 100.
    inGameMenu->setPivot(lw / static_cast<float>(_scaleFactor) / 2, 0);
    inGameMenu->setPosition(static_cast<float>(_width * d.RTLneededOffsetValue + std::floor(lw / 2) * d.orientation),
                            menuBtn->y() + std::floor(menuBtn->height() / 2));
    inGameMenu->addEventListener("change", [this, alive](platform::Event&) {
        // Closing resets inGameMenu, and a selection of -1 names no row, so both cases end here.
        if (alive.expired() || !inGameMenu) return;
        const int index = inGameMenu->selectedIndex();
        if (index < 0) return;
        onMenuRow(index);
    });
}

void PoolHUD::onMenuRow(int index) {
    playButtonClick();
    auto* p = prefs();
    switch (index) {
    case InGameMenu::TAP_TO_AIM:
        if (tapToAim) tapToAim();
        removeDropDowns();
        break;
    case InGameMenu::MUTE_CHAT:
        if (p) p->setChatMuted(!p->chatMuted());
        removeDropDowns();
        break;
    case InGameMenu::ROTATE_POWERBAR:
        // The dropdowns go first, then the bar flips. setPowerBarOrientation() also saves the
        // choice and arranges the HUD.
        removeDropDowns();
        setPowerBarOrientation(powerBar().orientation() == PowerBar::ORIENTATION_HORIZONTAL
                                   ? PowerBar::ORIENTATION_VERTICAL
                                   : PowerBar::ORIENTATION_HORIZONTAL);
        break;
    case InGameMenu::CHANGE_QUALITY: {
        if (p) {
            // Quality runs 0, 1, 2 and back to 0. The menu stays open here, so the player can tap
            // through the levels.
            int q = p->graphicsQuality() + 1;
            if (q > 2) q = 0;
            p->setGraphicsQuality(q);
            // New data rebuilds the rows, which the list may not do inside
            // the tap it is handling: the texts change on the next frame.
            std::weak_ptr<platform::List> menu = inGameMenu;
            std::weak_ptr<char> alive = life_;
            clock().delayCall(
                [menu, alive] {
                    auto list = menu.lock();
                    auto* q = prefs();
                    if (alive.expired() || !list || !q) return;
                    auto rows = InGameMenu::content(q->tapToAim(), q->chatMuted(), q->graphicsQuality());
                    list->setItems(std::vector<std::any>(rows.begin(), rows.end()));
                },
                0, life_);
        }
        break;
    }
    case InGameMenu::LEAVE_GAME:
        removeDropDowns();
        tryQuit();
        break;
    default: break;
    }
}

// Opens one list for emojis and one for texts, side by side above the wall, filled with the
// phrases the user owns.
void PoolHUD::openQuickChat() {
    if (modalWall || !context || !chatBtn) return;
    addModalWall();
    std::weak_ptr<char> alive = life_;
    wallListener_ = addTouchEndListener(*modalWall, [this, alive] {
        if (!alive.expired()) removeDropDowns();
    });
    std::vector<std::any> emojis, texts;
    if (App::hasInstance() && App::_I_().user && App::_I_().user->userData())
        for (auto id : App::_I_().user->userData()->chats) {
            auto chat = chatById(id);
            // An id missing from the configuration is left out, so the lists can be shorter than
            // the user's own collection.
            if (!chat) continue;
            (chat->isEmoji ? emojis : texts).push_back(chat);
        }
    const auto& d = dir();
    const double W = _width, H = _height, s = _scaleFactor;
    const int o = d.orientation;
    // The gap is the free space between the button and its screen edge, reused between button and
    // lists. A button 60 wide at x 47, with o = 1 and R = 0, gives a gap of 17 and a first x of
    // 94.
    const double gap = W * d.RTLneededOffsetValue + chatBtn->x() * o - std::floor(chatBtn->width() / 2);
    const double firstX = chatBtn->x() + std::floor(gap + chatBtn->width() / 2) * o;
    auto onTap = [this, alive](platform::List* list) {
        if (alive.expired() || !list) return;
        const int index = list->selectedIndex();
        if (index < 0) return;
        const auto* item = list->itemAt(index);
        // The cast takes the item's address and gives null when it holds another type, so both the
        // item and the pointer inside are checked before use.
        const auto* chat = item ? std::any_cast<std::shared_ptr<const ChatDataModel>>(item) : nullptr;
        if (chat && *chat) onChatRow(static_cast<int>((*chat)->id));
    };
    auto build = [&](std::shared_ptr<platform::List>& list, std::vector<std::any> items, bool emoji) {
        list = platform::List::create();
        if (emoji) {
            list->setBackgroundSkin(UIImages::plate("popup_bg", 10, 10));
            list->setPadding(20);
            list->setScrollsHorizontally(false);
            list->setItemRendererFactory([this] { return InGameEmojiChatItemRenderer::create(clock()); });
            // Each emoji cell is as large as its animation.
            list->setVariableItemSize(true);
        } else {
            list->setItemRendererFactory([] { return InGameChatItemRenderer::create(); });
            list->setItemSize(IngameMenuRow::WIDTH, IngameMenuRow::HEIGHT);
        }
        list->setGap(10);
        // The limit is in list units and leaves 10 above and below. With H 480 and scale 1.5 it is
        // 300, drawn as 450, plus two margins of 15.
        list->setMaxHeight(static_cast<float>(H / s - 20));
        list->setItems(std::move(items));
        list->setScale(static_cast<float>(s));
        // The chat lists rise over the dimmed HUD.
        list->setLayoutRole(platform::LayoutRole::Over);
        addChild(list);
        list->validate();
        const float lw = list->width() / static_cast<float>(s);
        // The pivot is on the side facing the chat button, so the list grows away from it in
        // either reading direction.
        list->setPivot(d.alignment == "left" ? 0.0f : lw, 0);
        // The listener is stored in the list itself. A shared pointer captured there would make
        // the list own itself and never be freed.
        platform::List* raw = list.get();
        list->addEventListener("change", [onTap, raw](platform::Event&) { onTap(raw); });
    };
    double x = firstX;
    if (!emojis.empty()) {
        build(emojiChatList, std::move(emojis), true);
        emojiChatList->setPosition(static_cast<float>(x), static_cast<float>(H - emojiChatList->height() - 10 * s));
        // The text list starts one gap beyond the emoji list. With no emojis x keeps its first
        // value and the texts stand right beside the button.
        x = emojiChatList->x() + (emojiChatList->width() + gap) * o;
    }
    build(chatList, std::move(texts), false);
    chatList->setPosition(static_cast<float>(x), static_cast<float>(H - chatList->height() - 10 * s));
}

void PoolHUD::onChatRow(int id) {
    playButtonClick();
    // Only passes the id to the game. The cooldown and the player's own bubble start in
    // onChatSend(), when the game reports CHAT_SEND.
    if (context) context->sendChat(id);
    removeDropDowns();
}

// Closes whatever is open of the menu and the two chat lists, together with the wall. Calling it
// with nothing open does nothing.
void PoolHUD::removeDropDowns() {
    if (modalWall) {
        if (wallListener_) modalWall->removeEventListener(wallListener_);
        wallListener_ = 0;
        modalWall->removeFromParent(true);
        modalWall.reset();
    }
    for (auto* list : {&inGameMenu, &chatList, &emojiChatList}) {
        if (!*list) continue;
        // A tap on one of the list's rows may be what called us, from inside
        // the list's own touch handling: the list leaves the display now and
        // is disposed on the next frame, once that handling is over.
        auto keep = *list;
        list->reset();
        keep->removeFromParent();
        // The captured pointer keeps the list alive until then. The call is not tied to life_ and
        // uses the main clock, so the list is disposed even if the HUD goes first.
        platform::FrameClock::main().delayCall([keep] { keep->dispose(); }, 0);
    }
}

// --- chat bubbles

void PoolHUD::onChatSend(int id) {
    chatSendTime = 0;
    if (chatBtn) chatBtn->setEnabled(false);
    showPhrase(id, true);
}

void PoolHUD::onChatReceive(int id) {
    // Muting drops incoming phrases for good; they are not kept for later. The player's own
    // phrases are still shown.
    if (auto* p = prefs(); p && p->chatMuted()) return;
    showPhrase(id, false);
}

void PoolHUD::showPhrase(int id, bool mine) {
    auto chat = chatById(id);
    if (!chat) return;
    Log::d(std::string(mine ? "Sent chat message #" : "Received chat message #") + std::to_string(id));
    // A reference to the member, so the bubble created below is stored in the right slot. A phrase
    // that comes while a bubble is up reuses it.
    ChatBubblePtr& bubble = mine ? myChatBubble : opponentChatBubble;
    if (!bubble) {
        const bool rtl = dir().orientation < 0;
        std::weak_ptr<char> alive = life_;
        bubble = ChatBubble::create(mine ? rtl : !rtl,
                                    [this, alive, mine] {
                                        if (alive.expired()) return;
                                        ChatBubblePtr& b = mine ? myChatBubble : opponentChatBubble;
                                        // The bubble itself runs this callback. The extra pointer
                                        // keeps it alive after the slot is emptied, until it has
                                        // left the display.
                                        auto keep = b;
                                        b.reset();
                                        if (keep) keep->removeFromParent(true);
                                    },
                                    clock());
        bubble->setDrawScale(_scaleFactor);
        // A plain pointer, since the bubble owns this listener and a shared one would keep it
        // alive in a circle.
        ChatBubble* raw = bubble.get();
        bubble->addEventListener(ChatBubble::RESIZE, [this, alive, raw, mine](platform::Event&) {
            if (!alive.expired()) placeBubble(*raw, mine);
        });
        chatSprite->addChild(bubble);
    }
    // Comes last, so that a RESIZE sent during the update finds the scale, the listener and the
    // parent in place.
    bubble->update(*chat);
}

void PoolHUD::placeBubble(ChatBubble& bubble, bool mine) {
    const auto& d = dir();
    const double s = _scaleFactor, a = App::STAGE_ASPECT_RATIO();
    const int o = d.orientation, R = d.RTLneededOffsetValue, L = d.LTRneededOffsetValue;
    const double hx = header->x(), hy = header->y();
    // From an aspect ratio of 1.6 up there is room beside the header, so emoji bubbles go there.
    // Texts, and emojis on narrower screens, hang below it.
    const bool side = bubble.isEmoji() && a >= 1.6;
    double rot = 0;
    // With R = 0 the player's own bubble turns by a quarter and the opponent's by three quarters;
    // with R = 1 the two swap.
    if (side) rot = mine ? PI / 2 + PI * R : 1.5 * PI - PI * R;
    bubble.setBGRotation(rot);
    const double bw = bubble.designWidth();
    double px, x, y;
    if (mine) {
        px = side ? bw * L : bw * R;
        // Below the header the player's bubble is 33 units in from the header's edge: hx + 33 at
        // scale 1 with o = 1 and R = 0, hx + 767 when mirrored. The opponent's bubble takes the
        // other of these two places.
        x = side ? hx + 800 * s * R - s * o : hx + 33 * s * o + 800 * s * R;
    } else {
        px = side ? bw * R : bw * L;
        x = side ? hx + 800 * s * L + s * o : hx + (800 - 33) * s * o + 800 * s * R;
    }
    // A bubble under the header starts 10 units below its 94, so at y 156 with scale 1.5.
    y = side ? hy : (94 + 10) * s;
    bubble.setPivot(static_cast<float>(px), 0);
    bubble.setPosition(static_cast<float>(x), static_cast<float>(y));
}

// --- spin overlay

void PoolHUD::openSpinOverlay() {
    if (modalWall || !context) return;
    addModalWall();
    std::weak_ptr<char> alive = life_;
    wallListener_ = addTouchEndListener(*modalWall, [this, alive] {
        if (!alive.expired()) closeSpinOverlay();
    });
    const auto& spin = spinComponent->getSpin();
    spinSelector = BallSpinSelector::create(true, spin.x, spin.y, clock());
    // The controller is fixed when the overlay opens, so a spin chosen after a turn change still
    // goes to the player who opened it, and to nobody if that controller is gone.
    std::weak_ptr<PlayerController> turnCtrl = context->currentPlayer().ctrlPtr();
    spinSelector->setSpinSelectedCallback([turnCtrl](double x, double y) {
        if (auto c = turnCtrl.lock()) c->setSpin(x, y);
    });
    spinSelector->setFinishedCallback([this, alive] {
        if (!alive.expired()) closeSpinOverlay();
    });
    spinSelector->setPosition(spinComponent->x(), spinComponent->y());
    spinSelector->setAlpha(0.1f);
    spinSelector->setScale(0.16667f);
    addChild(spinSelector);
    auto& c = clock();
    const double tx = std::floor(_width / 2), ty = std::floor(_height / 2);
    hudtween::to(c, spinSelector, SPIN_TWEEN, &platform::DisplayObject::alpha, &platform::DisplayObject::setAlpha, 1);
    hudtween::scaleTo(c, spinSelector, SPIN_TWEEN, _scaleFactor);
    hudtween::to(c, spinSelector, SPIN_TWEEN, &platform::DisplayObject::x, &platform::DisplayObject::setX, tx);
    hudtween::to(c, spinSelector, SPIN_TWEEN, &platform::DisplayObject::y, &platform::DisplayObject::setY, ty);
}

void PoolHUD::closeSpinOverlay() {
    if (!spinSelector || !modalWall) return;
    auto& c = clock();
    // The opening tweens may still be running and would pull the selector back towards the middle
    // while the closing ones move it away.
    c.removeTweens(spinSelector.get());
    if (wallListener_) modalWall->removeEventListener(wallListener_);
    wallListener_ = 0;
    // With this and the wall listener gone, neither way of closing can start a second close while
    // the selector shrinks.
    spinSelector->setFinishedCallback(nullptr);
    if (context) context->onSpinLocallySelected();
    // modalWall and spinSelector stay set until the shrink is done, so the checks for an open wall
    // keep other overlays shut. The copies keep both objects alive for the last callback.
    auto selector = spinSelector;
    auto wall = modalWall;
    std::weak_ptr<char> alive = life_;
    hudtween::to(c, selector, SPIN_TWEEN, &platform::DisplayObject::alpha, &platform::DisplayObject::setAlpha, 0);
    hudtween::to(c, selector, SPIN_TWEEN, &platform::DisplayObject::x, &platform::DisplayObject::setX, spinComponent->x());
    hudtween::to(c, selector, SPIN_TWEEN, &platform::DisplayObject::y, &platform::DisplayObject::setY, spinComponent->y());
    hudtween::scaleTo(c, selector, SPIN_TWEEN, 0.16)->onComplete([this, alive, selector, wall] {
        if (alive.expired()) return;
        wall->removeFromParent(true);
        selector->removeFromParent(true);
        // The members are cleared only if they still hold the objects this close began with, so
        // newer ones are left alone.
        if (modalWall == wall) modalWall.reset();
        if (spinSelector == selector) spinSelector.reset();
    });
}

// --- surrender prompt

void PoolHUD::tryQuit() {
    if (!context || context->phase().isGameOver()) return;
    auto popups = PopupController::instance();
    if (!popups) return;
    // A second request while the prompt is showing closes it, so the same key or menu row opens
    // and dismisses it.
    if (exitAlert && popups->isPopupInstanceDisplayed(exitAlert)) {
        removeExitAlert();
        return;
    }
    const Strings& s = strings();
    // The prompt can outlive the HUD (screens do not close popups): its
    // buttons reach the HUD only while it lives, and never the match once
    // the HUD has let it go.
    std::weak_ptr<char> alive = life_;
    std::weak_ptr<PopupController> wp = popups;
    // The button handlers must exist before the prompt they refer to. They share this cell, which
    // is filled after construction, and its weak pointer keeps the prompt from owning itself.
    auto self = std::make_shared<std::weak_ptr<ConfirmationPopup>>();
    auto ok = [this, alive, wp, self] {
        auto pc = wp.lock();
        auto prompt = self->lock();
        if (alive.expired() || !context) {
            if (pc && prompt) pc->removePopup(prompt);
            return;
        }
        if (removeBackpressListener) removeBackpressListener();
        if (!pc || !prompt) return;
        exitAlert.reset();
        // The surrender waits for the popup controller's callback. The HUD may have let the match
        // go in between, so both checks are made again.
        pc->removePopup(prompt, [this, alive] {
            if (!alive.expired() && context) context->surrender();
        });
    };
    auto cancel = [this, alive, wp, self] {
        auto pc = wp.lock();
        auto prompt = self->lock();
        if (pc && prompt) pc->removePopup(prompt);
        // Only the prompt this button belongs to is forgotten; a newer one in exitAlert stays.
        if (!alive.expired() && exitAlert == prompt) exitAlert.reset();
    };
    exitAlert = std::make_shared<ConfirmationPopup>(s.surrenderMsg, s.surrenderTitle, ok, cancel);
    *self = exitAlert;
    popups->showPopupInstance(exitAlert);
}

void PoolHUD::removeExitAlert() {
    if (!exitAlert) return;
    // The member is emptied before the popup is removed, so code that runs during removal no
    // longer finds a prompt here. The copy keeps it alive for the call.
    auto prompt = exitAlert;
    exitAlert.reset();
    if (auto popups = PopupController::instance()) popups->removePopup(prompt);
}

// --- disposal

void PoolHUD::dispose() {
    // Comes first, so that a guarded callback set off by the steps below already does nothing.
    life_.reset();
    // Must run while context is still set, because clock() would otherwise answer with the main
    // clock and the handle could belong to another.
    if (clockHandle_) clock().remove(clockHandle_);
    clockHandle_ = 0;
    if (pulse_) platform::FrameClock::main().remove(pulse_.get());
    pulse_.reset();
    if (context) {
        for (auto h : gameListeners_) context->removeEventListener(h);
        if (spinSelector) clock().removeTweens(spinSelector.get());
    }
    gameListeners_.clear();
    for (auto& [w, h] : ctrlListeners_)
        if (auto c = w.lock()) c->removeEventListener(h);
    ctrlListeners_.clear();
    // Cleared after the listeners and tweens that needed it. Methods called later see null and
    // return, and a prompt still on screen can no longer surrender the match.
    context = nullptr;
    tapToAim = nullptr;
    // The surrender prompt stays with the popups; its buttons find no HUD.
    exitAlert.reset();
    if (header) header->dispose();
    BaseHud::dispose();
}
