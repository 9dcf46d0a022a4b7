#pragma once
#include <functional>
#include <memory>

#include "platform/display/Container.h"
#include "ui/hud/IHud.h"

// The display container every HUD kind derives from. Each operation is empty
// here, so a kind overrides only what it uses; the one thing kept is the
// host's function that takes the screen's back-key handler off the stack.
class BaseHud : public platform::Container, public IHud {
public:
    void initialize(PoolGame& context, double width, double height) override {
        (void)context, (void)width, (void)height;
    }
    void setCallback_TapToAimOption(std::function<void()> callback) override { (void)callback; }
    void updateSize(double width, double height, double scaleFactor) override {
        (void)width, (void)height, (void)scaleFactor;
    }
    void tryQuit() override {}

    // Written by the host; the last function written is kept.
    void removeBackpressCallback(std::function<void()> fn) { removeBackpressListener = std::move(fn); }
    // The match has started (after `startGame`).
    virtual void onGameStarted() {}
    virtual void setOpponentOffline(bool offline) { (void)offline; }
    // Milliseconds an absent opponent still has to come back.
    virtual void setOpponentTimeout(int milli) { (void)milli; }

protected:
    std::function<void()> removeBackpressListener;
};
using BaseHudPtr = std::shared_ptr<BaseHud>;
