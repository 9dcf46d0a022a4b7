/*
 * Shows the new level on a star that springs up in the middle of the design area, before two glows
 * turning opposite ways. The children are made when the view first reaches the stage, so one
 * waiting in a queue holds little more than its number. Everything is laid out around the point
 * (0, 0), which lets the scale tweens grow and shrink the view from its centre. The turning runs
 * on the frame clock from the first stage entry until dispose().
 */
#include "ui/endgame/LevelUp.h"

#include <cmath>
#include <numbers>
#include <string>

#include "App.h"
#include "lang/LanguageManager.h"
#include "platform/anim/Transitions.h"
#include "ui/UITheme.h"
#include "ui/component/UIImages.h"
#include "ui/component/UITween.h"

LevelUp::LevelUp(int levelValue) : levelValue_(levelValue) { setTouchable(false); }

void LevelUp::build() {
    // A view put on the stage again keeps its children instead of getting a second set.
    if (built_) return;
    built_ = true;
    // Adds the glow to the view as well, so calling it before the star is made keeps both glows
    // behind it.
    auto glowImage = [this] {
        auto g = UIImages::image("glow");
        g->alignPivotToCenter();
        g->setScale(4);
        g->setBlendMode(platform::BlendMode::Add);
        addChild(g);
        return g;
    };
    glow_ = glowImage();
    glow2_ = glowImage();
    star_ = UIImages::image("star");
    star_->alignPivotToCenter();
    star_->setScale(4);
    star_->setSmoothing(true);
    // The new level is written on the star.
    star_->setLayoutRole(platform::LayoutRole::Backdrop);
    addChild(star_);
    title_ = MyLabel::create(App::_I_().languages->STRINGS().levelUp);
    title_->style(UITheme::TEXT_FORMAT_LEVELUP_TITLE);
    title_->textHorizontalAlign("center");
    title_->setWidth(300);
    title_->validate();
    // Half of the fixed width of 300, which centres the title on x 0; the level below does the
    // same with 50 of 100.
    title_->setPivot(150, 0);
    title_->setY(-170);
    addChild(title_);
    level_ = MyLabel::create(std::to_string(levelValue_));
    level_->style(UITheme::TEXT_FORMAT_LEVELUP_LEVEL);
    level_->textHorizontalAlign("center");
    level_->setWidth(100);
    level_->validate();
    level_->setPivot(50, std::floor(level_->height() / 2));
    level_->setY(10);
    addChild(level_);
}

void LevelUp::addedToStage() {
    // Read before build() sets built_, so that the sound plays on the first entry only.
    const bool first = !built_;
    build();
    // A second clock function would double the speed of the glows.
    if (!turning_) {
        std::weak_ptr<LevelUp> w = std::static_pointer_cast<LevelUp>(shared_from_this());
        turning_ = platform::FrameClock::main().addFunction(
            [w](double t) {
                auto self = w.lock();
                if (!self) return;
                // t is the time since the last call, as the result is added to the current angle:
                // 0.02 seconds give about 0.0063 radians, and 20 seconds a full turn.
                const double turn = 2 * std::numbers::pi * t / TURN_TIME;
                self->glow_->setRotation(static_cast<float>(self->glow_->rotation() + turn));
                self->glow2_->setRotation(static_cast<float>(self->glow2_->rotation() - turn));
            },
            w);
    }
    if (first && App::hasInstance() && App::_I_().sounds) App::_I_().sounds->playLevelUp();
    BasePopup::addedToStage();
}

void LevelUp::playEnterAnimation(Callback finishCallback) {
    setPivot(0, 0);
    setPosition(std::floor(static_cast<float>(App::DESIGN_W()) / 2), std::floor(App::DESIGH_H / 2.f));
    setScale(0);
    auto self = std::static_pointer_cast<platform::DisplayObject>(shared_from_this());
    UITween::to(self, ENTER_TIME, platform::Transitions::EASE_OUT_ELASTIC, UITween::Prop::Scale, 1)
        ->onComplete(std::move(finishCallback));
}

void LevelUp::playExitAnimation(Callback callback) {
    auto self = std::static_pointer_cast<platform::DisplayObject>(shared_from_this());
    // An exit during the first 0.6 seconds would otherwise have the enter tween still pulling the
    // scale up against this one.
    platform::FrameClock::main().removeTweens(this);
    UITween::to(self, EXIT_TIME, platform::Transitions::LINEAR, UITween::Prop::Scale, 0)->onComplete(std::move(callback));
}

void LevelUp::dispose() {
    // The clock holds the function under this handle, apart from the tweens, so both have to be
    // removed.
    if (turning_) platform::FrameClock::main().remove(turning_);
    turning_ = 0;
    platform::FrameClock::main().removeTweens(this);
    BasePopup::dispose();
}
