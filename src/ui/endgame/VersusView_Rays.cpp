/*
 * Stacks two enlarged copies of one glow picture and turns them in opposite directions at
 * different speeds. The constructor only builds them; startTurning() registers advanceTime() with
 * the main frame clock, and stopTurning() or dispose() takes it off again.
 */
#include "ui/endgame/VersusView_Rays.h"

#include "ui/component/UIImages.h"

VersusView_Rays::VersusView_Rays() {
    first_ = UIImages::image("glow");
    first_->alignPivotToCenter();
    first_->setAlpha(0.7f);
    first_->setScale(6);
    first_->setBlendMode(platform::BlendMode::Screen);
    first_->setTouchable(false);
    addChild(first_);
    second_ = UIImages::image("glow");
    second_->alignPivotToCenter();
    second_->setAlpha(0.4f);
    second_->setScale(-6.6f);
    second_->setBlendMode(platform::BlendMode::Add);
    second_->setTouchable(false);
    addChild(second_);
    setRotation(0.2f);
    setTouchable(false);
}

void VersusView_Rays::advanceTime(double seconds) {
    first_->setRotation(static_cast<float>(first_->rotation() + seconds * raysSpeed));
    // At 0.66 of the first glow's speed this one turns back by about 0.22 radians per second.
    second_->setRotation(static_cast<float>(second_->rotation() - 0.66 * seconds * raysSpeed));
}

void VersusView_Rays::startTurning() {
    if (clockHandle_) return;
    // shared_from_this() needs an owning shared_ptr, as create() provides, so this cannot run in
    // the constructor. The clock's function holds the rays weakly and does not keep them alive.
    std::weak_ptr<VersusView_Rays> w = std::static_pointer_cast<VersusView_Rays>(shared_from_this());
    clockHandle_ = platform::FrameClock::main().addFunction(
        [w](double t) {
            if (auto r = w.lock()) r->advanceTime(t);
        },
        w);
}

void VersusView_Rays::stopTurning() {
    if (clockHandle_) platform::FrameClock::main().remove(clockHandle_);
    clockHandle_ = 0;
}

void VersusView_Rays::dispose() {
    stopTurning();
    platform::FrameClock::main().removeTweens(this);
    platform::Container::dispose();
}
