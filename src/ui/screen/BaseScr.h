#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/display/Container.h"
#include "platform/events/Event.h"

class ScreenController;

// The base of every screen on the screen stack. The controller runs the
// hooks in a fixed order: `setExtraData` before the first add; on the first
// add `initialize`, resize listening, `onStageResize` and
// `playEnterAnimations`; then `onShow`. Leaving: `finish` (the exit
// animation), then `removed`. Shown again from history: `onResume`
// (handler, resize listening, `onStageResize`, `playEnterAnimations`,
// `updateData`), then `onShow`.
//
// A screen's width and height are the stage's and cannot be set.
class BaseScr : public platform::Container {
public:
    using Callback = std::function<void()>;
    using ExtraData = std::vector<std::any>;
    ~BaseScr() override;

    // When true the screen stays on the history stack under the next one.
    bool addToHistory = false;

    virtual void onStageResize(const platform::Event* resize = nullptr) { (void)resize; }
    virtual void playEnterAnimations() {}
    // Must call finishCallback exactly once, when the exit animation is over.
    virtual void playExitAnimations(Callback finishCallback) {
        if (finishCallback) finishCallback();
    }
    virtual void setExtraData(const ExtraData& extra) { (void)extra; }
    virtual void initialize() = 0;
    virtual void onResume();
    virtual void updateData() {}
    virtual void finish(Callback finishedCallback) { playExitAnimations(std::move(finishedCallback)); }
    // The screen leaves the screen layer: its back-key handler and resize listening end.
    virtual void removed();
    virtual void onShow() {}
    // The back-key handler: goes back with exit allowed.
    virtual void gotoPreviousScreen();
    // True for the screens during which the friends service stays offline
    // (match, matchmaking, disconnect, league and bracket screens).
    virtual bool countsAsGameScreen() const { return false; }

    // The stage's size in pixels (the game screen lays itself out from it).
    float width() override;
    float height() override;
    // Refused: throws std::logic_error.
    void setWidth(float w) override;
    void setHeight(float h) override;

    bool isInitialized() const { return initialized_; }
    bool hasBackHandler() const { return backHandle_ != 0; }
    bool listensToResize() const { return resizeHandle_ != 0; }
    void dispose() override;

    // The nth extra argument when it holds a T, else null.
    template <class T>
    static const T* extraAt(const ExtraData& extra, std::size_t index) {
        return index < extra.size() ? std::any_cast<T>(&extra[index]) : nullptr;
    }

protected:
    void pushBackHandler();
    // Takes the screen's own back-key handler off the stack (the game
    // screen's HUD does so before it surrenders).
    void removeOwnBackHandler() { dropBackHandler(); }
    void listenToResize();

private:
    friend class ScreenController;
    void firstAdd();
    void dropBackHandler();
    void stopListeningToResize();

    bool initialized_ = false;
    std::uint64_t backHandle_ = 0;
    std::weak_ptr<platform::DisplayObject> resizeSource_;
    std::uint64_t resizeHandle_ = 0;
};
using BaseScrPtr = std::shared_ptr<BaseScr>;
