/*
 * Runs the reward sequence as a state machine driven by tween completions, delayed calls and taps.
 * The box drops and then alternates pauses and shakes until a tap opens it; showAwards then brings
 * up one shard card per call, each card's completion calling it again. Gold follows after another
 * tap if shard cards are on screen, or without one if there are none. Callbacks hold weak
 * pointers, and gone_ stops late steps once the popup has left the stage. The popup must be owned
 * by a shared_ptr, and build must run before any animation.
 */
#include "ui/endgame/BoxAward.h"

#include <cmath>
#include <numbers>
#include <random>

#include "App.h"
#include "Log.h"
#include "global/Config.h"
#include "platform/anim/Transitions.h"
#include "platform/display/TouchEvent.h"
#include "ui/component/UIImages.h"
#include "ui/component/UITween.h"

namespace {
float half(float v) { return std::floor(v / 2); }
// Each shake swings the box from -1.5 to +3 degrees.
constexpr double SHAKE_FROM = -std::numbers::pi / 120;
constexpr double SHAKE_TO = std::numbers::pi / 60;

double defaultRandom() {
    static std::mt19937 engine{std::random_device{}()};
    return std::uniform_real_distribution<double>(0, 1)(engine);
}
void playSound(void (GlobalSoundsController::*play)()) {
    if (App::hasInstance() && App::_I_().sounds) (App::_I_().sounds.get()->*play)();
}
// A card grows from nothing at its starting place into its slot.
std::shared_ptr<platform::Tween> riseInto(const std::shared_ptr<platform::DisplayObject>& card, float top) {
    auto t = platform::FrameClock::main().tween(card.get(), BoxAward::CARD_TIME, platform::Transitions::EASE_OUT_ELASTIC);
    // The tween callbacks hold the card weakly, so a card released while rising is not kept alive
    // and the setters then do nothing.
    std::weak_ptr<platform::DisplayObject> wc = card;
    t->animate([wc]() -> double { auto c = wc.lock(); return c ? c->scaleX() : 0; },
               [wc](double v) { if (auto c = wc.lock()) c->setScale(static_cast<float>(v)); }, 1);
    t->animate([wc]() -> double { auto c = wc.lock(); return c ? c->y() : 0; },
               [wc](double v) { if (auto c = wc.lock()) c->setY(static_cast<float>(v)); }, top);
    return t;
}
} // namespace

BoxAward::BoxAward(BoxDataModel awards, RandomSource random) : awards_(std::move(awards)), random_(std::move(random)) {
    if (!random_) random_ = &defaultRandom;
    modalStlye = Modal{0x2F8A9B, 0.7};
    // Cards are shown from the last entry to the first: three entries start at step 2. A missing
    // or empty list gives -1, which sends showAwards straight to the gold.
    step_ = awards_.shards ? static_cast<int>(awards_.shards->size()) - 1 : -1;
}

void BoxAward::build() {
    // Called each time the popup is added to the stage, but the parts are made once. It cannot
    // move into the constructor, because shared_from_this needs an existing shared owner.
    if (built_) return;
    built_ = true;
    const float W = static_cast<float>(App::DESIGN_W()), H = static_cast<float>(App::DESIGH_H);
    hitArea_ = platform::Quad::create(W, H, 0x000000);
    hitArea_->setAlpha(0);
    // The popup's origin is placed at the screen's centre, so the full-screen touch area starts
    // half a screen to the left and above it.
    hitArea_->setPosition(-half(W), -half(H));
    hitArea_->setTouchable(true);
    hitArea_->setName("boxHitArea");
    addChild(hitArea_);
    horizonLight_ = UIImages::image("box_glow");
    horizonLight_->setPivot(half(horizonLight_->width()), horizonLight_->height());
    horizonLight_->setBlendMode(platform::BlendMode::Add);
    horizonLight_->setScale(4);
    horizonLight_->setAlpha(0);
    horizonLight_->setTouchable(false);
    horizonLight_->setY(69);
    addChild(horizonLight_);
    rays_ = VersusView_Rays::create();
    rays_->setAlpha(0);
    rays_->setY(20);
    // The rays and the shadow light and ground the box and the cards.
    rays_->setLayoutRole(platform::LayoutRole::Over);
    rays_->setMayLeaveScreen(true);
    addChild(rays_);
    box_ = BoxComponent::create();
    const auto content = box_->getBounds(box_.get());
    // The pivot is the centre of the visible content, so position (0, 0) puts the box in the
    // middle of the screen.
    box_->setPivot(content.x + content.width / 2, content.y + content.height / 2);
    box_->setTouchable(false);
    shadow_ = UIImages::image("box-shadow");
    shadow_->setPivot(half(shadow_->width()), shadow_->height());
    shadow_->setAlpha(0);
    shadow_->setTouchable(false);
    // 25 below where the box's bottom edge comes to rest.
    const float boxBottom = box_->box()->getBounds(box_.get()).bottom() - box_->pivotY();
    shadow_->setY(boxBottom + 25);
    shadow_->setLayoutRole(platform::LayoutRole::Over);
    addChild(shadow_);
    addChild(box_);
    std::weak_ptr<BoxAward> w = std::static_pointer_cast<BoxAward>(shared_from_this());
    hitListener_ = hitArea_->addEventListener(platform::DisplayEvents::TOUCH, [w](platform::Event& e) {
        auto self = w.lock();
        auto* te = platform::TouchEvent::from(e);
        if (!self || !te || !te->getTouch(self->hitArea_.get(), platform::TouchPhase::Ended)) return;
        self->onHitAreaTap();
    });
}

void BoxAward::addedToStage() {
    build();
    gone_ = false;
    rays_->startTurning();
    playSound(&GlobalSoundsController::playBoxDrop);
    BasePopup::addedToStage();
}

void BoxAward::playEnterAnimation(Callback finishCallback) {
    // Kept until the entry ends, either in landed or in openBox when a tap comes first; whichever
    // runs first clears it, so it is called once.
    entryDone_ = std::move(finishCallback);
    setPivot(0, 0);
    setPosition(half(static_cast<float>(App::DESIGN_W())), half(static_cast<float>(App::DESIGH_H)));
    // The box starts just above the screen: with a screen height of 600 and a box of 200, y is
    // -400 and its bottom edge lies at -300, the screen's top.
    box_->setY(-std::trunc((static_cast<float>(App::DESIGH_H) + box_->height()) / 2));
    std::weak_ptr<BoxAward> w = std::static_pointer_cast<BoxAward>(shared_from_this());
    UITween::to(box_, DROP_TIME, platform::Transitions::EASE_IN_OUT_ELASTIC, UITween::Prop::Y, 0)->onComplete([w] {
        if (auto self = w.lock()) self->landed();
    });
    UITween::to(rays_, 0.3, platform::Transitions::LINEAR, UITween::Prop::Alpha, 1)->setDelay(0.2);
    UITween::to(horizonLight_, 0.3, platform::Transitions::LINEAR, UITween::Prop::Alpha, 1)->setDelay(0.2);
    UITween::to(shadow_, 0.4, platform::Transitions::LINEAR, UITween::Prop::Alpha, 1)->setDelay(0.2);
}

void BoxAward::landed() {
    if (auto done = std::move(entryDone_)) done();
    entryDone_ = nullptr;
    // The callback above may already have moved the sequence on; shaking starts only from the
    // drop.
    if (state_ != State::Dropping) return;
    state_ = State::Shaking;
    scheduleShake();
}

// Delayed steps go through here so that their handles land in pending_, where openBox and stopAll
// can cancel them. A step that still fires checks that the popup is alive and on stage.
platform::ClockHandle BoxAward::later(double seconds, void (BoxAward::*step)()) {
    std::weak_ptr<BoxAward> w = std::static_pointer_cast<BoxAward>(shared_from_this());
    auto h = platform::FrameClock::main().delayCall(
        [w, step] {
            if (auto self = w.lock(); self && !self->gone_) (self.get()->*step)();
        },
        seconds, w);
    pending_.push_back(h);
    return h;
}

void BoxAward::scheduleShake() {
    box_->setRotation(0);
    later(SHAKE_PAUSE, &BoxAward::shake);
}

void BoxAward::shake() {
    if (state_ != State::Shaking) return;
    playSound(&GlobalSoundsController::playBoxShake);
    // Gives 2 to 6 swings: a random value of 0.5 makes 2 + floor(2.5) = 4. The upper clamp keeps a
    // source that returns 1 from producing 7.
    shakeRuns_ = 2 + static_cast<int>(std::floor(std::clamp(random_(), 0.0, 0.999999) * 5));
    box_->setRotation(static_cast<float>(SHAKE_FROM));
    std::weak_ptr<platform::DisplayObject> wb = box_;
    auto t = platform::FrameClock::main().tween(box_.get(), SHAKE_TIME, platform::Transitions::LINEAR);
    t->animate([wb]() -> double { auto b = wb.lock(); return b ? b->rotation() : 0; },
               [wb](double v) { if (auto b = wb.lock()) b->setRotation(static_cast<float>(v)); }, SHAKE_TO);
    t->setRepeatCount(shakeRuns_);
    std::weak_ptr<BoxAward> w = std::static_pointer_cast<BoxAward>(shared_from_this());
    t->onComplete([w] {
        if (auto self = w.lock(); self && !self->gone_ && self->state_ == State::Shaking) self->scheduleShake();
    });
}

// Taps in the other states have no effect, so a card on its way up or a pending delay cannot be
// skipped.
void BoxAward::onHitAreaTap() {
    if (state_ == State::Dropping || state_ == State::Shaking) {
        openBox();
    } else if (state_ == State::WaitingForGoldTap) {
        readyToShowGold();
    }
}

void BoxAward::openBox() {
    state_ = State::Opening;
    auto& clock = platform::FrameClock::main();
    // The drop, shake and fade tweens and the waiting shake must stop before the final values are
    // set, or they would overwrite them and carry on shaking an open box.
    clock.removeTweens(box_.get());
    clock.removeTweens(horizonLight_.get());
    clock.removeTweens(rays_.get());
    clock.removeTweens(shadow_.get());
    for (auto h : pending_) clock.remove(h);
    pending_.clear();
    rays_->setAlpha(1);
    horizonLight_->setAlpha(1);
    shadow_->setAlpha(1);
    box_->setPosition(0, 0);
    box_->setRotation(0);
    // A tap during the drop ends the entry at the final place.
    if (auto done = std::move(entryDone_)) done();
    entryDone_ = nullptr;
    box_->openTheBox();
    later(CONTENTS_DELAY, &BoxAward::showAwards);
}

void BoxAward::showAwards() {
    const float H = static_cast<float>(App::DESIGH_H);
    const float top = -half(H);
    while (step_ >= 0) {
        const auto& entry = (*awards_.shards)[static_cast<std::size_t>(step_)];
        // The index moves on before the lookup, so an unknown cue cannot stall the loop. The slot
        // is the entry's own index, so a skipped cue leaves a gap instead of shifting the others.
        const int slot = step_--;
        auto cue = App::_I_().config->getCueById(static_cast<std::uint32_t>(entry.cid));
        if (entry.cid < 0 || !cue) {
            Log::ee("BoxAward: shards of cue $$, which the catalogue lacks, are not shown", entry.cid);
            continue;
        }
        state_ = State::ShardCards;
        auto card = ShardsAward::create(*cue, entry.shardsDelta, entry.shardsTotal);
        card->setPivot(half(ShardsAward::WIDTH), 0);
        card->setScale(0);
        card->setPosition(0, top + CARD_START_TOP);
        addChild(card);
        // The cards rise out of the open box and stand over it.
        declareOverlap(card, box_);
        shardAwards_.push_back(card);
        std::weak_ptr<BoxAward> w = std::static_pointer_cast<BoxAward>(shared_from_this());
        // Entry 0 rests at the screen's top, entry 1 at 239 below it and entry 2 at 478.
        riseInto(card, top + static_cast<float>(slot) * SHARD_SLOT)->onComplete([w] {
            if (auto self = w.lock(); self && !self->gone_) self->showAwards();
        });
        return;
    }
    // Reached when no entries are left. Shard cards stay up until a tap if gold is to replace
    // them; without shown cards the gold comes unasked, and without gold the sequence ends here.
    if (awards_.goldDelta > 0 && !shardAwards_.empty()) {
        state_ = State::WaitingForGoldTap;
    } else if (awards_.goldDelta > 0) {
        readyToShowGold();
    } else {
        anythingIsShowed();
    }
}

void BoxAward::readyToShowGold() {
    // Changing the state first makes further taps during the delay do nothing, so only one gold
    // card is scheduled.
    state_ = State::GoldComing;
    for (auto& card : shardAwards_) {
        platform::FrameClock::main().removeTweens(card.get());
        card->removeFromParent(true);
    }
    shardAwards_.clear();
    later(GOLD_DELAY, &BoxAward::showGoldAward);
}

void BoxAward::showGoldAward() {
    const float top = -half(static_cast<float>(App::DESIGH_H));
    gold_ = GoldAward::create(awards_.goldDelta);
    gold_->setPivot(half(GoldAward::WIDTH), 0);
    gold_->setScale(0);
    gold_->setPosition(0, top + CARD_START_TOP);
    addChild(gold_);
    declareOverlap(gold_, box_);
    std::weak_ptr<BoxAward> w = std::static_pointer_cast<BoxAward>(shared_from_this());
    riseInto(gold_, top + GOLD_TOP)->onComplete([w] {
        if (auto self = w.lock(); self && !self->gone_) self->anythingIsShowed();
    });
}

void BoxAward::anythingIsShowed() {
    state_ = State::Done;
    // With the touch area switched off, later taps are no longer caught by it.
    hitArea_->setTouchable(false);
}

void BoxAward::stopAll() {
    auto& clock = platform::FrameClock::main();
    for (auto h : pending_) clock.remove(h);
    pending_.clear();
    // Before build the parts below are still null. After it, repeated calls are fine, as both
    // removal from the stage and disposal come through here.
    if (!built_) return;
    rays_->stopTurning();
    clock.removeTweens(rays_.get());
    clock.removeTweens(box_.get());
    clock.removeTweens(horizonLight_.get());
    clock.removeTweens(shadow_.get());
    for (auto& card : shardAwards_) clock.removeTweens(card.get());
    if (gold_) clock.removeTweens(gold_.get());
}

void BoxAward::removedFromStage() {
    // Set before anything is stopped, so that a step or completion arriving during removal finds
    // the popup gone.
    gone_ = true;
    stopAll();
    BasePopup::removedFromStage();
}

void BoxAward::dispose() {
    gone_ = true;
    stopAll();
    if (hitListener_ && hitArea_) hitArea_->removeEventListener(hitListener_);
    hitListener_ = 0;
    BasePopup::dispose();
}
