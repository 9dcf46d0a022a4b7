/*
 * Builds an animated emblem from two rays, a star and a "vs" image, and redraws its pose on each
 * clock tick. create() builds the children first and only then registers with the main frame
 * clock, because advance() uses all four images without checking them. Every pose is computed from
 * the accumulated age_ rather than from the last frame, so rounding errors do not build up in the
 * scales.
 */
#include "ui/matchmaking/VersusView.h"

#include <cmath>
#include <numbers>

#include "platform/display/BlendMode.h"
#include "ui/component/UIImages.h"

namespace {
std::shared_ptr<platform::Image> centred(const std::string& name) {
    auto img = UIImages::image(name);
    img->setPivotX(img->width() / 2);
    img->setPivotY(img->height() / 2);
    return img;
}
} // namespace

std::shared_ptr<VersusView> VersusView::create() {
    auto v = std::shared_ptr<VersusView>(new VersusView());
    v->build();
    std::weak_ptr<VersusView> weak = v;
    // The clock's function holds only a weak reference; a strong one would let the clock keep the
    // view alive.
    v->clock_ = platform::FrameClock::main().addFunction(
        [weak](double dt) {
            if (auto self = weak.lock()) self->advance(dt);
        },
        weak);
    return v;
}

void VersusView::build() {
    rays_ = platform::Container::create();
    // Squash and tilt sit on the container because advance() overwrites each ray's own rotation.
    rays_->setScaleX(0.5f);
    rays_->setRotation(0.2f);
    addChild(rays_);
    // The rays turn behind everything on the screen.
    rays_->setLayoutRole(platform::LayoutRole::Over);
    rays_->setMayLeaveScreen(true);
    ray1_ = centred("glow");
    ray1_->setAlpha(0.7f);
    ray1_->setScale(6);
    ray1_->setBlendMode(platform::BlendMode::Screen);
    rays_->addChild(ray1_);
    ray2_ = centred("glow");
    ray2_->setAlpha(0.4f);
    ray2_->setScale(-6.6f);
    ray2_->setBlendMode(platform::BlendMode::Add);
    rays_->addChild(ray2_);
    star_ = centred("star");
    star_->setRotation(static_cast<float>(-20 * std::numbers::pi / 180));
    star_->setScale(2);
    addChild(star_);
    vs_ = centred("vs");
    vs_->setScale(1.2f);
    // "vs" is written across the star.
    declareOverlap(vs_, star_);
    addChild(vs_);
}

void VersusView::advance(double seconds) {
    age_ += seconds;
    // p runs from 0 to 1 and repeats about every 1.26 s; the cube keeps it near 0 for longer, so
    // the pulse looks like a beat. At age 0.628 the sine is 1, giving scales 2.2 and 1.4; at age 0
    // they are 2 and 1.2.
    const double p = std::pow(std::abs(std::sin(2.5 * age_)), 3);
    star_->setScale(static_cast<float>(2 + 0.2 * p));
    vs_->setScale(static_cast<float>(1.2 + 0.2 * p));
    ray1_->setRotation(static_cast<float>(RAY_SPEED * age_));
    ray2_->setRotation(static_cast<float>(-0.66 * RAY_SPEED * age_));
}

void VersusView::dispose() {
    if (clock_) platform::FrameClock::main().remove(clock_);
    // Zero marks "not registered", so a second dispose() does not remove the handle again.
    clock_ = 0;
    Container::dispose();
}
