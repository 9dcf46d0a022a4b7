#pragma once
#include <functional>
#include <memory>

#include "platform/anim/Tween.h"
#include "platform/display/Container.h"
#include "platform/display/Image.h"

// The splash logo with two shine highlights; fades itself in.
class Logo : public platform::Container {
public:
    static std::shared_ptr<Logo> create() {
        auto l = std::make_shared<Logo>();
        l->fadeIn();
        return l;
    }
    Logo();
    // After `delay` s the logo fades out over 1 s, then finishCallback runs;
    // the shines drift and fade over 0.6 x delay s. A fade-in still running
    // reaches full alpha first: the fade-out waits for it.
    void animate(double delay, std::function<void()> finishCallback = nullptr);
    void dispose() override;
    const std::shared_ptr<platform::Image>& logo() const { return logo_; }
    const std::shared_ptr<platform::Image>& shine(int i) const { return i == 0 ? shine1_ : shine2_; }

private:
    void fadeIn();
    std::shared_ptr<platform::Image> logo_, shine1_, shine2_;
    std::shared_ptr<platform::Tween> fadeIn_;
};
