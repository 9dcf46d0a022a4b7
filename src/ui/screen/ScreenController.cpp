/*
 * Runs every screen change as two steps: the leaving screen plays its exit, then the pending
 * target decides what follows. openWith and goBack record the target (a kind to open, an empty
 * kind for going back) and call startExit; when the exit ends, exitDone picks finishOpen or
 * finishBack. With no current screen the exit is skipped. Both finishing paths end in shown, which
 * ends the switch and announces the change.
 */
#include "ui/screen/ScreenController.h"

#include <algorithm>

#include "App.h"
#include "Dev.h"
#include "Log.h"
#include "ui/signup/SignUpScreen.h"

// Only the sign-up kind is filled here. The bracket and disconnect kinds start empty, and until
// they are set the calls that need them just log.
ScreenController::ScreenController() : signUpScreen(ScreenKind::of<SignUpScreen>("SignUpScreen")) {}

std::shared_ptr<ScreenController> ScreenController::instance() {
    if (!App::hasInstance()) return nullptr;
    return std::dynamic_pointer_cast<ScreenController>(App::_I_().screens);
}

void ScreenController::openWith(const ScreenKind& kind, BaseScr::ExtraData extra) {
    // Rejected before any state changes, so a switch already under way keeps its target.
    // ScreenKind::of leaves make empty for a class without a default constructor.
    if (!kind.make) {
        Log::ee("ScreenController: the screen $$ cannot be built", kind.name.empty() ? "(unnamed)" : kind.name);
        return;
    }
    isScreensSwitching_ = true;
    nextScreenClass_ = kind;
    nextExtra_ = std::move(extra);
    // The exit under way ends in the newest target.
    if (exitRunning_) return;
    if (current_) {
        leavingByBack_ = false;
        current_->setTouchable(false);
        startExit(current_);
    } else {
        finishOpen(nullptr);
    }
}

void ScreenController::startExit(const BaseScrPtr& leaving) {
    exitRunning_ = true;
    // The callback acts only if its serial is still the latest: if this exit gets 5 and a purge
    // raises the counter to 6, its end is ignored.
    const auto serial = ++switchSerial_;
    std::weak_ptr<bool> life = life_;
    std::weak_ptr<platform::DisplayObject> weakLeaving = leaving;
    auto called = std::make_shared<bool>(false);
    leaving->finish([this, life, serial, weakLeaving, called] {
        if (*called) return;
        *called = true;
        // The life test comes first because reading switchSerial_ goes through this, which may
        // already be destroyed.
        if (life.expired() || serial != switchSerial_) return;
        auto screen = std::static_pointer_cast<BaseScr>(weakLeaving.lock());
        if (!screen || screen->isDisposed()) return;
        exitDone(screen);
    });
}

void ScreenController::exitDone(const BaseScrPtr& leaving) {
    exitRunning_ = false;
    if (nextScreenClass_) finishOpen(leaving);
    else finishBack(leaving);
}

void ScreenController::takeOut(const BaseScrPtr& screen, bool dispose) {
    screen->removed();
    screen->removeFromParent();
    if (dispose) screen->dispose();
}

void ScreenController::finishOpen(BaseScrPtr leaving) {
    const ScreenKind kind = std::move(nextScreenClass_);
    nextScreenClass_ = {};
    BaseScr::ExtraData extra = std::move(nextExtra_);
    nextExtra_.clear();
    if (leaving) {
        // The leaving screen enters the history only if it asks to, is not of the kind being
        // opened, and was not leaving through goBack. An open during a back exit thus still
        // disposes the screen being left, and reopening the same class replaces it instead of
        // stacking a second one.
        const bool keep = !leavingByBack_ && leaving->addToHistory && !(kind.isInstance && kind.isInstance(*leaving));
        takeOut(leaving, !keep);
        if (keep) screens_.push_back(leaving);
        if (current_ == leaving) current_ = nullptr;
    }
    leavingByBack_ = false;
    BaseScrPtr screen = kind.make();
    // The old screen is already out by now, so a failed build leaves no current screen; the
    // history stays intact.
    if (!screen) {
        Log::ee("ScreenController: the screen $$ could not be built", kind.name);
        isScreensSwitching_ = false;
        return;
    }
    if (!kind.name.empty() && screen->name().empty()) screen->setName(kind.name);
    // After the leaving screen's handler went out.
    screen->pushBackHandler();
    screen->setExtraData(extra);
    current_ = screen;
    if (layer_) layer_->addChild(screen);
    screen->firstAdd();
    screen->onShow();
    shown();
}

void ScreenController::finishBack(const BaseScrPtr& leaving) {
    if (leaving) {
        takeOut(leaving, true);
        if (current_ == leaving) current_ = nullptr;
    }
    leavingByBack_ = false;
    if (screens_.empty()) {
        isScreensSwitching_ = false;
        return;
    }
    // With history A, B and C showing, going back disposes C, shows B again and leaves only A in
    // the history. B is the same object as before, so it gets onResume rather than setExtraData
    // and firstAdd.
    BaseScrPtr top = screens_.back();
    screens_.pop_back();
    current_ = top;
    if (layer_) layer_->addChild(top);
    // Undoes the setTouchable(false) that openWith applied when this screen was left.
    top->setTouchable(true);
    top->onResume();
    top->onShow();
    shown();
}

void ScreenController::shown() {
    // Cleared before the event goes out, so a listener may call goBack at once.
    isScreensSwitching_ = false;
    if (App::hasInstance() && App::_I_().events) App::_I_().events->dispatchEventWith(App::SCREEN_CHANGED);
}

void ScreenController::updateCrrScrData() {
    if (current_) current_->updateData();
}

void ScreenController::goBack(bool exitAllowed) {
    if (ignoreBackPress) return;
    if (isScreensSwitching_) return;
    // After a tournament match, wherever the call comes from.
    if (Dev::goBackToTournamentScr) {
        // Cleared before opening, so the detour happens once, even when no bracket kind is set.
        Dev::goBackToTournamentScr = false;
        if (tournamentChartScreen) open(tournamentChartScreen, Dev::lastLeagueId);
        else Log::e("ScreenController: the bracket screen is not built yet");
        return;
    }
    if (screens_.empty()) {
        if (exitAllowed && App::hasInstance()) App::_I_().exitAlert();
        return;
    }
    isScreensSwitching_ = true;
    nextScreenClass_ = {};
    nextExtra_.clear();
    leavingByBack_ = true;
    // The leaving screen keeps taking touches during its exit.
    if (current_) startExit(current_);
    else finishBack(nullptr);
}

void ScreenController::openDisconnected() {
    if (disconnectedScreen) open(disconnectedScreen);
    else Log::e("ScreenController: the disconnect screen is not built yet");
}

void ScreenController::onBackKey() {
    if (handlers_.empty()) return;
    // A copy: the handler may take itself (or others) off the stack.
    auto handler = handlers_.back().second;
    if (handler) handler();
}

void ScreenController::purge() {
    while (!handlers_.empty()) handlers_.pop_back();
    // An exit animation under way is abandoned: its end does nothing.
    ++switchSerial_;
    exitRunning_ = false;
    leavingByBack_ = false;
    nextScreenClass_ = {};
    nextExtra_.clear();
    // From the newest history entry to the oldest, then the current screen. Each is detached from
    // the controller's fields before its removal hooks run.
    while (!screens_.empty()) {
        auto s = screens_.back();
        screens_.pop_back();
        takeOut(s, true);
    }
    if (current_) {
        auto s = std::exchange(current_, nullptr);
        takeOut(s, true);
    }
    ignoreBackPress = false;
}

void ScreenController::openSignUp(std::function<void(double)> continuation) {
    if (signUpScreen) open(signUpScreen, std::move(continuation));
    else Log::e("ScreenController: the sign-up screen is not built yet");
}

IScreenController::Handle ScreenController::addOnBackPressCallback(BackHandler handler) {
    // Handles start at 1 and a purge does not reset the counter, so a handle from before it cannot
    // match a later handler.
    const Handle h = ++nextHandle_;
    handlers_.emplace_back(h, std::move(handler));
    return h;
}

void ScreenController::removeOnBackPressCallback(Handle handle) {
    auto it = std::find_if(handlers_.begin(), handlers_.end(), [handle](const auto& e) { return e.first == handle; });
    // An unknown handle is ignored, which a screen removed after purge has emptied the stack
    // relies on. Erasing from the middle keeps the order of the rest.
    if (it != handlers_.end()) handlers_.erase(it);
}
