/*
 * Lays out one honor card and runs its life on screen. The constructor works from top to bottom,
 * since each height depends on the text above it, and stretches the plate last.
 * playEnterAnimation() slides the card in and starts a timer; when it fires, leave() announces the
 * departure, slides the card back by the same distance, removes it and disposes of it. Other code
 * may dispose the card at any of these steps, so each continuation checks for that first.
 */
#include "ui/notifications/AchievementNotification.h"

#include <cmath>

#include "App.h"
#include "lang/LanguageManager.h"
#include "platform/anim/Transitions.h"
#include "ui/UITheme.h"
#include "ui/component/UIImages.h"
#include "ui/component/UITween.h"

namespace {
// Places a part of width w at x inside a box of width boxW, mirrored in right-to-left layout.
float placeX(float x, float w, float boxW) {
    // In a row 300 wide, a picture 20 wide at x = 85 goes to 300 - 20 - 85 = 195 when mirrored,
    // the same distance from the other edge.
    const auto& d = uiDirection();
    return d.RTLneededOffsetValue ? boxW - w - x : x;
}
} // namespace

AchievementNotification::AchievementNotification(const HonorDataModel& honor) {
    const auto& d = uiDirection();
    const std::string align(d.alignment);
    // The card slides in from past the trailing edge and back out.
    setMayLeaveScreen(true);
    bg_ = UIImages::plate("popup_bg", WIDTH, 92);
    bg_->setTouchable(false);
    addChild(bg_);
    icon_ = UIImages::image("honor-" + std::to_string(honor.textureID));
    icon_->alignPivotToCenter();
    // The pivot is the icon's centre, so x is already a centre and the width passed is 0. An icon
    // 72 wide is centred 46 from its edge in either direction.
    icon_->setPosition(placeX(10 + icon_->width() / 2, 0, WIDTH), 46);
    addChild(icon_);

    title_ = MyLabel::create(honor.title.value_or(""));
    title_->style(UITheme::TEXT_FORMAT_25);
    title_->textHorizontalAlign(align);
    title_->setWidth(WIDTH - 130);
    addChild(title_);
    // Validated first because the mirrored position needs the label's measured width.
    title_->validate();
    title_->setPosition(placeX(98, title_->width(), WIDTH), 10);

    description_ = MyLabel::create(honor.description.value_or(""));
    description_->style(UITheme::TEXT_FORMAT_18);
    description_->textHorizontalAlign(align);
    description_->setWordWrap(true);
    description_->setWidth(WIDTH - 130);
    addChild(description_);
    description_->validate();
    // Farsi letters reach further below the line (a final meem's tail) and
    // above it than the Latin ones the 30 units under the title were set
    // for: the description steps down a little more under a Farsi title.
    const float descriptionY = d.orientation < 0 ? 40 + FARSI_DESCRIPTION_DROP : 40;
    description_->setPosition(placeX(98, description_->width(), WIDTH), descriptionY);

    // With a Latin title, a description 30 high gives 40 + 30 + 12 = 82, so the minimum of 92
    // holds; one 60 high gives 112.
    h_ = std::max(92.0f, descriptionY + description_->height() + 12);
    // The reward row depends on energy, and gold appears only beside it. The row adds 24 to the
    // height and starts 34 above the new bottom: a card of 92 becomes 116, with the row at y = 82.
    if (honor.energy > 0) {
        h_ += 24;
        reward_ = platform::Container::create();
        constexpr float rowW = 300;
        auto label = [&](const std::string& text, const platform::TextFormat& f, float x, float w) {
            auto l = MyLabel::create(text);
            l->style(f);
            l->textHorizontalAlign(align);
            // A width of 0 leaves the label at its natural size, as for the caption; the amounts
            // get a fixed 45, which keeps their mirrored places steady.
            if (w > 0) l->setWidth(w);
            reward_->addChild(l);
            l->validate();
            l->setPosition(placeX(x, l->width(), rowW), 0);
        };
        auto picture = [&](const std::string& name, float x) {
            auto img = UIImages::image(name);
            img->setPosition(placeX(x, img->width(), rowW), 3);
            reward_->addChild(img);
        };
        const std::string rewardText = App::hasInstance() ? App::_I_().languages->STRINGS().reward : "Reward:";
        label(rewardText, UITheme::TEXT_FORMAT_21_YELLOW, 0, 0);
        picture("energy-small", 85);
        label(std::to_string(honor.energy), UITheme::TEXT_FORMAT_21, 103, 45);
        if (honor.gold > 0) {
            picture("gold-small", 168);
            label(std::to_string(honor.gold), UITheme::TEXT_FORMAT_21, 186, 45);
        }
        reward_->setPosition(placeX(98, rowW, WIDTH), h_ - 34);
        addChild(reward_);
    }
    // Done last, when the final height is known.
    bg_->setHeight(h_);
}

// The card must be owned by a shared_ptr and already stand at its starting x, because the target
// is relative to the current position. The sign of the orientation turns the slide round for
// right-to-left layout.
void AchievementNotification::playEnterAnimation(std::function<void()> done) {
    const int o = uiDirection().orientation;
    auto self = std::static_pointer_cast<platform::DisplayObject>(shared_from_this());
    std::weak_ptr<platform::DisplayObject> w = self;
    UITween::to(self, SLIDE_TIME, platform::Transitions::EASE_OUT_BACK, UITween::Prop::X,
                x() - (WIDTH - INNER_OFFSET) * o)
        ->onComplete([w, done] {
            auto me = std::static_pointer_cast<AchievementNotification>(w.lock());
            if (!me || me->isDisposed()) return;
            // The callback runs before the stay timer is set and may dispose the card, hence the
            // second check; a timer started after that would have nothing left to cancel it.
            if (done) done();
            if (me->isDisposed()) return;
            me->stay_ = platform::FrameClock::main().delayCall(
                [w] {
                    if (auto c = std::static_pointer_cast<AchievementNotification>(w.lock())) c->leave();
                },
                TIMING, w);
        });
}

void AchievementNotification::leave() {
    // The timer has just fired, so its handle is dropped and dispose() will not try to remove it.
    stay_ = 0;
    if (isDisposed()) return;
    // Sent before the slide, so a listener can hold back other cards while this one moves. A
    // listener may also dispose the card, so that is checked again.
    dispatchEventWith(BEGIN_REMOVING);
    if (isDisposed()) return;
    const int o = uiDirection().orientation;
    auto self = std::static_pointer_cast<platform::DisplayObject>(shared_from_this());
    std::weak_ptr<platform::DisplayObject> w = self;
    UITween::to(self, SLIDE_TIME, platform::Transitions::EASE_OUT, UITween::Prop::X,
                x() + (WIDTH - INNER_OFFSET) * o)
        ->onComplete([w] {
            auto me = w.lock();
            if (!me || me->isDisposed()) return;
            // Removed before it is disposed, so the removal event goes out while the card is still
            // intact and its listeners can free its place.
            me->removeFromParent();
            me->dispose();
        });
}

void AchievementNotification::dispose() {
    if (stay_) platform::FrameClock::main().remove(stay_);
    stay_ = 0;
    // Stops the clock's tweens on this card, including a vertical shift started by the manager,
    // which uses the same object as its target.
    platform::FrameClock::main().removeTweens(this);
    platform::Container::dispose();
}
