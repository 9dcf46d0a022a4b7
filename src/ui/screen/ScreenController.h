#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/display/Container.h"
#include "ui/screen/BaseScr.h"
#include "ui/screen/IMatchScreens.h"
#include "ui/screen/IScreenController.h"

// What `open` is given: a factory of one screen class and the test whether a
// screen is of that class (or derived from it).
struct ScreenKind {
    std::string name;
    std::function<BaseScrPtr()> make;
    std::function<bool(const BaseScr&)> isInstance;
    explicit operator bool() const { return static_cast<bool>(make); }

    template <class T>
    static ScreenKind of(std::string name = {}) {
        static_assert(std::is_base_of_v<BaseScr, T>, "a screen kind makes BaseScr screens");
        ScreenKind k;
        k.name = std::move(name);
        if constexpr (std::is_default_constructible_v<T>)
            k.make = [] { return std::static_pointer_cast<BaseScr>(std::make_shared<T>()); };
        k.isInstance = [](const BaseScr& s) { return dynamic_cast<const T*>(&s) != nullptr; };
        return k;
    }
};

// `App.screens`: shows one screen at a time in the screen layer, switches
// with the leaving screen's exit animation, keeps the screens that ask for it
// in a history, goes back down it, and holds the one back-key handler stack
// the whole application shares (the back key runs only the topmost handler).
//
// A second `open` while an exit animation runs replaces the pending target:
// the last one asked for is built when the animation ends.
class ScreenController : public IScreenController, public IMatchScreens {
public:
    ScreenController();
    // The application's controller (null when `App.screens` is something else).
    static std::shared_ptr<ScreenController> instance();

    void setParentSprite(std::shared_ptr<platform::Container> layer) { layer_ = std::move(layer); }
    const std::shared_ptr<platform::Container>& parentSprite() const { return layer_; }

    // Switches to a new screen of the kind; the extra arguments go to its setExtraData.
    template <class... Extra>
    void open(const ScreenKind& kind, Extra&&... extra) {
        BaseScr::ExtraData data;
        (data.emplace_back(std::forward<Extra>(extra)), ...);
        openWith(kind, std::move(data));
    }
    template <class T, class... Extra>
    void open(Extra&&... extra) {
        open(ScreenKind::of<T>(), std::forward<Extra>(extra)...);
    }
    void openWith(const ScreenKind& kind, BaseScr::ExtraData extra);

    // The screen now shown, or null.
    BaseScrPtr getCurrentScreen() const { return current_; }
    // The history, bottom first.
    const std::vector<BaseScrPtr>& history() const { return screens_; }
    bool isSwitching() const { return isScreensSwitching_; }
    // Runs updateData of the current screen.
    void updateCrrScrData();
    // True while the current screen keeps the friends service offline.
    bool isGameScreen() const { return current_ && current_->countsAsGameScreen(); }

    // While set, goBack does nothing; a purge clears it.
    bool ignoreBackPress = false;
    // Goes back one screen; with an empty history asks whether to quit when
    // exitAllowed is set, else does nothing. After a tournament match the
    // first call opens that league's bracket instead.
    void goBack(bool exitAllowed);
    void goBack() override { goBack(true); }
    void openDisconnected() override;

    // The screens built elsewhere that this class opens by itself: the
    // bracket (given the league id), the disconnect screen and the sign-up
    // screen (given its continuation).
    ScreenKind tournamentChartScreen;
    ScreenKind disconnectedScreen;
    ScreenKind signUpScreen;

    // The back key (Escape here): runs the topmost handler only.
    void onBackKey();
    std::size_t backHandlerCount() const { return handlers_.size(); }

    // IScreenController
    void purge() override;
    void openSignUp(std::function<void(double)> continuation) override;
    Handle addOnBackPressCallback(BackHandler handler) override;
    void removeOnBackPressCallback(Handle handle) override;

private:
    void startExit(const BaseScrPtr& leaving);
    void exitDone(const BaseScrPtr& leaving);
    void finishOpen(BaseScrPtr leaving);
    void finishBack(const BaseScrPtr& leaving);
    void takeOut(const BaseScrPtr& screen, bool dispose);
    void shown();

    // Declared before the screens, so that it is destroyed after them: a
    // screen that dies with the controller still takes its handler off.
    std::vector<std::pair<Handle, BackHandler>> handlers_;
    Handle nextHandle_ = 0;
    std::shared_ptr<platform::Container> layer_;
    BaseScrPtr current_;
    std::vector<BaseScrPtr> screens_;
    // The target of the switch under way: a kind for open, none going back.
    ScreenKind nextScreenClass_;
    BaseScr::ExtraData nextExtra_;
    bool isScreensSwitching_ = false;
    bool exitRunning_ = false;
    bool leavingByBack_ = false;
    // Bumped by every switch and purge: an exit that ends after either is ignored.
    std::uint64_t switchSerial_ = 0;
    // Exit callbacks that outlive this controller do nothing.
    std::shared_ptr<bool> life_ = std::make_shared<bool>(true);
};
