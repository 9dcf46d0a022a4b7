#pragma once
#include <memory>

#include "platform/anim/FrameClock.h"
#include "platform/display/Container.h"
#include "platform/display/Image.h"

// The emblem between the two cards: a pulsing star and "vs" over two
// turning rays.
class VersusView : public platform::Container {
public:
    static constexpr double RAY_SPEED = 0.33;  // rad/s of the first ray

    static std::shared_ptr<VersusView> create();
    void advance(double seconds);
    double age() const { return age_; }
    const std::shared_ptr<platform::Image>& star() const { return star_; }
    const std::shared_ptr<platform::Image>& vs() const { return vs_; }
    const std::shared_ptr<platform::Image>& ray(int i) const { return i == 0 ? ray1_ : ray2_; }
    void dispose() override;

private:
    VersusView() = default;
    void build();
    std::shared_ptr<platform::Container> rays_;
    std::shared_ptr<platform::Image> star_, vs_, ray1_, ray2_;
    double age_ = 0;
    platform::ClockHandle clock_ = 0;
};
