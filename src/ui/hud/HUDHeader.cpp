/*
 * Lays out two mirrored player sides and keeps them in step with the running match. Match events
 * drive the slower parts: a turn start refreshes the ball icons, and a total-time event creates
 * the match clocks and puts them on the frame clock. The dial is polled through update(), and
 * setPlayerTurn() dims the side that waits. Sides are numbered by screen position and players by
 * match index; Side::playerIndex links the two. initialize() has to come before setPlayerTurn(),
 * which uses the dial unchecked.
 */
#include "ui/hud/HUDHeader.h"

#include <cmath>
#include <string>

#include "billiard/PoolGame.h"
#include "billiard/PoolGameEvents.h"
#include "billiard/ctrl/PlayerController.h"
#include "billiard/sound/GameSoundsController.h"
#include "data/model/PublicUserDataModel.h"
#include "lang/ComponentsOrientationMap.h"
#include "platform/display/DisplayEvents.h"
#include "ui/IClickSound.h"
#include "ui/UITheme.h"
#include "ui/badges/SmallCupsComponent.h"
#include "ui/component/UIImages.h"
#include "ui/hud/HudTween.h"
#include "ui/hud/MatchViews.h"
#include "utils/StringUtils.h"

namespace {
constexpr float SLOT_STEP = 35;
// Slightly tighter than the slot step, so a repacked seventh icon stands 6 x 0.4 = 2.4 px left of
// where it was first placed.
constexpr float RELAY_STEP = 34.6f;

// Half up, as the clocks count whole seconds.
long long roundSeconds(double s) { return std::isfinite(s) ? static_cast<long long>(std::floor(s + 0.5)) : 0; }
} // namespace

// Listeners and clock members check the life token, so a header dropped
// without dispose leaves nothing behind that could reach it.
HUDHeader::~HUDHeader() = default;

// Depends on context_, so handles taken from the match's clock must be removed while context_ is
// still set.
platform::FrameClock& HUDHeader::clock() const {
    return context_ && context_->frameClock ? *context_->frameClock : platform::FrameClock::main();
}

void HUDHeader::initialize(PoolGame& game) {
    context_ = &game;
    // The local player always sits on the leading side.
    if (game.player1().ctrl().isRemote() && game.player2().ctrl().isLocal) {
        playerOneIndex = 1;
        playerTwoIndex = 0;
    }
    // buildSide() looks its user up through playerIndex, so both indices are set before either
    // side is built.
    sides_[0].playerIndex = playerOneIndex;
    sides_[1].playerIndex = playerTwoIndex;
    buildSide(0);
    buildSide(1);
    turnTimer_ = TurnTimer::create();
    turnTimer_->sounds = std::dynamic_pointer_cast<GameSoundsController>(game.sounds());
    turnTimer_->setPosition(DESIGN_WIDTH / 2, 0);
    addChild(turnTimer_);

    // The match may still send events after this header is gone; the expired token then stops the
    // handler before it touches any member.
    std::weak_ptr<char> alive = life_;
    turnListener_ = game.addEventListener(PoolGameEvents::TURN_STARTED, [this, alive](platform::Event&) {
        if (!alive.expired()) onTurnStarted();
    });
    totalListener_ = game.addEventListener(PoolGameEvents::TOTAL_TIME_LEFT, [this, alive](platform::Event&) {
        if (!alive.expired()) onTotalTimeLeft();
    });
    // Leaving the stage ends the updates for good: adding the header back does not register the
    // listeners again.
    removedListener_ = addEventListener(platform::DisplayEvents::REMOVED_FROM_STAGE, [this](platform::Event&) {
        stopListening();
    });
}

void HUDHeader::buildSide(int side) {
    Side& sd = sides_[side];
    const auto& dir = uiDirection();
    const bool leading = side == 0;
    // x of the leading column in left-to-right layout; mirrored otherwise.
    auto col = [&](float ltr) { return dir.orientation > 0 ? ltr : DESIGN_WIDTH - ltr; };
    // The user may be null; the side then shows avatar 0, 0 cups and an empty name.
    const auto& user = context_->players[static_cast<std::size_t>(sd.playerIndex)]->userData();

    sd.avatar = UIImages::image("avatar-" + std::to_string(user ? user->avatarID : 0));
    sd.avatar->setTouchable(true);
    sd.avatar->setUseHandCursor(true);
    sd.avatar->setScale(0.92f);
    const float aw = sd.avatar->texture() ? static_cast<float>(sd.avatar->texture()->width()) : 0;
    // Pivot on the avatar's outer edge: the leading edge for the leading side.
    const bool pivotRight = leading ? dir.orientation < 0 : dir.orientation > 0;
    sd.avatar->setPivot(pivotRight ? aw : 0, 0);
    sd.avatar->setPosition(leading ? col(0) : col(DESIGN_WIDTH), 5);
    addChild(sd.avatar);
    // Held weakly so that the touch listener does not keep the user's data alive.
    std::weak_ptr<PublicUserDataModel> who = user;
    addTouchEndListener(*sd.avatar, [who] {
        playButtonClick();
        auto u = who.lock();
        if (u && MatchViews::current().showPublicProfile) MatchViews::current().showPublicProfile(u);
    });

    // The cups badge under the avatar (its width() ignores its own scale).
    auto cups = SmallCupsComponent::create(true);
    cups->updateData(std::to_string(user ? user->cups : 0));
    sd.badge = cups;
    const float h = std::trunc(sd.avatar->width() / 2);
    const float avatarH = sd.avatar->height();
    cups->setScale(0.71f);
    // With the pivot at the bottom centre, the y below puts the badge's lower edge level with the
    // avatar's.
    cups->setPivot(SmallCupsComponent::INGAME_WIDTH / 2, SmallCupsComponent::HEIGHT);
    cups->setPosition(leading ? col(h) : col(DESIGN_WIDTH - h), 5 + avatarH);
    addChild(cups);
    // The badge sits on the avatar's lower edge, centred under it, by design.
    declareOverlap(sd.avatar, cups);

    sd.name = MyLabel::create(user && user->username ? *user->username : std::string());
    sd.name->style(UITheme::TEXT_FORMAT_25);
    sd.name->setWidth(250);
    if (!leading) sd.name->setHeight(25);
    sd.name->textHorizontalAlign(std::string(leading ? dir.alignment : dir.alignmentInvert));
    sd.name->setTouchable(false);
    sd.name->validate();
    // Centring the 250 wide box makes it span x 101 to 351 around 226, or 449 to 699 around 574.
    sd.name->setPivot(125, sd.name->height() / 2);
    sd.name->setPosition(leading ? col(226) : col(574), 40);
    addChild(sd.name);

    // Slot rows run left to right in both directions.
    sd.slotX0 = (leading == (dir.orientation > 0)) ? 101 : 461;
    sd.iconX0 = sd.slotX0 + 2;
    // Seven slots 35 apart start at x 101 to 311 in the left row, or 461 to 671 in the right one.
    for (int i = 0; i < 7; ++i) {
        auto slot = UIImages::image("ball_holder");
        slot->setTouchable(false);
        slot->setPosition(sd.slotX0 + SLOT_STEP * static_cast<float>(i), 70);
        addChild(slot);
        sd.holders.push_back(slot);
    }
}

void HUDHeader::onTurnStarted() {
    if (!context_) return;
    updateIcons(0);
    updateIcons(1);
}

// Brings the icons in line with the rules' list by comparing counts. A longer list, as when a
// group is first assigned, rebuilds the whole row; a shorter one fades out the missing balls and
// closes the gaps later.
void HUDHeader::updateIcons(int side) {
    Side& sd = sides_[side];
    const std::vector<int> now = context_->rules->getGroupBallsLeft(sd.playerIndex);
    if (now.size() > sd.balls.size()) {
        for (auto& [i, img] : sd.icons) img->removeFromParent(true);
        sd.icons.clear();
        sd.balls = now;
        for (std::size_t i = 0; i < now.size(); ++i) {
            auto icon = UIImages::image("ballicon-" + std::to_string(now[i]));
            icon->setTouchable(false);
            icon->setPosition(sd.iconX0 + SLOT_STEP * static_cast<float>(i), 71);
            // Icons made during the other player's turn copy the dimming that setSideAlpha() left
            // on the holders; otherwise they would stand out at full strength.
            icon->setAlpha(sd.holders.empty() ? 1 : sd.holders[0]->alpha() < 0.5f ? 0.2f : 1.0f);
            addChild(icon);
            sd.icons[now[i]] = icon;
        }
        return;
    }
    if (now.size() == sd.balls.size()) return;
    std::size_t i = 0;
    // Walks both lists in step, which relies on the remaining balls keeping their order. With {1,
    // 2, 3, 4} shown and {1, 3, 4} left, index 1 finds 2 against 3 and drops the 2; the index
    // stays put because 3 has moved into its place.
    while (i < sd.balls.size()) {
        if (i < now.size() && sd.balls[i] == now[i]) {
            ++i;
            continue;
        }
        const int gone = sd.balls[i];
        sd.balls.erase(sd.balls.begin() + static_cast<std::ptrdiff_t>(i));
        auto it = sd.icons.find(gone);
        if (it != sd.icons.end()) {
            std::shared_ptr<platform::DisplayObject> icon = it->second;
            // Out of the map at once, so that setSideAlpha() and relayIcons() leave the icon alone
            // while it fades.
            sd.icons.erase(it);
            std::weak_ptr<platform::DisplayObject> w = icon;
            hudtween::to(clock(), icon, 0.8, &platform::DisplayObject::alpha, &platform::DisplayObject::setAlpha, 0)
                ->onComplete([w] {
                    if (auto o = w.lock()) o->removeFromParent(true);
                });
        }
    }
    // A further loss within the second replaces the waiting call, so the row closes up once, 1 s
    // after the latest change and after the 0.8 s fade.
    if (sd.relayout) clock().remove(sd.relayout);
    std::weak_ptr<char> alive = life_;
    sd.relayout = clock().delayCall(
        [this, alive, side] {
            if (alive.expired()) return;
            // The call has fired, so its handle is cleared before anyone can try to remove it.
            sides_[side].relayout = 0;
            relayIcons(side);
        },
        1.0, life_);
}

// Packs the remaining icons from the left: three icons starting at 103 go to 103, 137.6 and 172.2.
// A ball without an icon takes up no space.
void HUDHeader::relayIcons(int side) {
    Side& sd = sides_[side];
    float x = sd.iconX0;
    for (int b : sd.balls) {
        auto it = sd.icons.find(b);
        if (it == sd.icons.end()) continue;
        it->second->setX(x);
        x += RELAY_STEP;
    }
}

void HUDHeader::setSideAlpha(int side, float main, float balls) {
    Side& sd = sides_[side];
    const std::array<platform::DisplayObject*, 4> parts{sd.avatar.get(), sd.badge.get(), sd.name.get(), sd.clock.get()};
    // The clock label is null until the first total-time event.
    for (platform::DisplayObject* o : parts)
        if (o) o->setAlpha(main);
    for (auto& [i, img] : sd.icons) img->setAlpha(balls);
    for (auto& h : sd.holders) h->setAlpha(balls);
}

void HUDHeader::setPlayerTurn(bool isFirstPlayer) {
    // Turns a player into a side. If the sides were swapped, playerOneIndex is 1, so player 0 on
    // turn gives false and the trailing side lights up.
    const bool leadingOnTurn = isFirstPlayer == (playerOneIndex == 0);
    playerOnTurnIndex = isFirstPlayer ? 0 : 1;
    setSideAlpha(leadingOnTurn ? 0 : 1, 1, 1);
    setSideAlpha(leadingOnTurn ? 1 : 0, 0.1f, 0.2f);
    const int o = uiDirection().orientation;
    // The sign follows the side on turn and flips once more in right-to-left layout.
    turnTimer_->orientation = leadingOnTurn ? o : -o;
}

void HUDHeader::update() {
    if (!context_ || !turnTimer_) return;
    const auto& phase = context_->phase();
    const float target = (phase.isAiming() || phase.isPocketSelect()) ? 1.0f : 0.0f;
    // Each call covers a fifth of the remaining gap, so a fade-in from 0 runs 0.2, 0.36, 0.488.
    // The speed therefore depends on the frame rate.
    turnTimer_->setAlpha(turnTimer_->alpha() + (target - turnTimer_->alpha()) / 5);
    const Timeout& t = context_->turnTimer;
    turnTimer_->setRatio(t.timeLeftRatio());
    // Rounded up, so 4.2 s left reads 5 and a running timer shows 0 only when no time is left.
    turnTimer_->setText(t.isRunning() ? std::to_string(static_cast<long long>(std::ceil(t.timeLeftSeconds())))
                                      : std::string("0"));
    turnTimer_->setIsRunning(t.isRunning());
}

void HUDHeader::onTotalTimeLeft() {
    if (!context_) return;
    // The event can come repeatedly, but the per-frame function is added just once.
    if (!clockHandle_) {
        std::weak_ptr<char> alive = life_;
        clockHandle_ = clock().addFunction(
            [this, alive](double dt) {
                if (!alive.expired()) advanceTime(dt);
            },
            life_);
    }
    const auto& dir = uiDirection();
    for (int side = 0; side < 2; ++side) {
        Side& sd = sides_[side];
        if (!sd.clock) {
            sd.clock = MyLabel::create();
            sd.clock->style(UITheme::TEXT_FORMAT_25_YELLOW);
            sd.clock->setWidth(250);
            sd.clock->textHorizontalAlign(std::string(side == 0 ? dir.alignment : dir.alignmentInvert));
            sd.clock->setTouchable(false);
            const bool leftCol = (side == 0) == (dir.orientation > 0);
            sd.clock->setPosition(leftCol ? 101 : 449, 10);
            float a = 1;
            // setSideAlpha() had no label to dim earlier, so a new one takes its alpha from the
            // player on turn; -1 means no turn has been set and leaves it opaque.
            if (playerOnTurnIndex >= 0) a = playerOnTurnIndex == sd.playerIndex ? 1.0f : 0.1f;
            sd.clock->setAlpha(a);
            addChild(sd.clock);
        }
        // Moves the name down from 40 to make room for the clock above it.
        sd.name->setY(50);
        Timeout* total = context_->players[static_cast<std::size_t>(sd.playerIndex)]->totalTimeout();
        const long long secs = total ? roundSeconds(total->timeLeftSeconds()) : 0;
        (side == 0 ? p1TotalTime : p2TotalTime) = secs;
        sd.clock->setText(StringUtils::secondsToString(secs));
    }
}

void HUDHeader::advanceTime(double) {
    if (!context_) return;
    for (int side = 0; side < 2; ++side) {
        Side& sd = sides_[side];
        Timeout* total = context_->players[static_cast<std::size_t>(sd.playerIndex)]->totalTimeout();
        if (!total || !sd.clock) continue;
        const long long secs = roundSeconds(total->timeLeftSeconds());
        // These totals and the red flags go by side, leading then trailing, not by player index.
        long long& shown = side == 0 ? p1TotalTime : p2TotalTime;
        if (secs == shown) continue;
        shown = secs;
        sd.clock->setText(StringUtils::secondsToString(secs, true));
        bool& red = side == 0 ? isTimerOneRed : isTimerTwoRed;
        // Reached only when the shown second changes, so red starts as the rounded value gets to
        // 30, just under 30.5 s left. The flag saves restyling every second after that.
        if (secs <= 30 && !red) {
            red = true;
            sd.clock->style(UITheme::TEXT_FORMAT_25_RED);
        }
    }
}

// Runs on leaving the stage and again from dispose(), so handles are zeroed once released.
void HUDHeader::stopListening() {
    if (removedListener_) removeEventListener(removedListener_);
    removedListener_ = 0;
    if (context_) {
        if (clockHandle_) clock().remove(clockHandle_);
        for (auto& sd : sides_)
            if (sd.relayout) clock().remove(sd.relayout), sd.relayout = 0;
        context_->removeEventListener(turnListener_);
        context_->removeEventListener(totalListener_);
    }
    clockHandle_ = 0;
    turnListener_ = totalListener_ = 0;
}

void HUDHeader::dispose() {
    stopListening();
    // Cleared only after stopListening(), which needs it to reach the match and its clock; from
    // here on update() and the event handlers return early.
    context_ = nullptr;
    if (turnTimer_) turnTimer_->dispose();
    Container::dispose();
}
