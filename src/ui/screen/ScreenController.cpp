#include "ui/screen/ScreenController.h"

#include <algorithm>

#include "App.h"
#include "Log.h"

std::shared_ptr<ScreenController> ScreenController::instance() {
    if (!App::hasInstance()) return nullptr;
    return std::dynamic_pointer_cast<ScreenController>(App::_I_().screens);
}

void ScreenController::goBack(bool exitAllowed) {
    if (ignoreBackPress) return;
    // No screen keeps a history yet: going back from the only screen asks
    // whether to quit.
    if (exitAllowed && App::hasInstance()) App::_I_().exitAlert();
}

void ScreenController::openDisconnected() { Log::e("ScreenController: the disconnect screen is not built yet"); }

void ScreenController::onBackKey() {
    if (handlers_.empty()) return;
    // A copy: the handler may take itself (or others) off the stack.
    auto handler = handlers_.back().second;
    if (handler) handler();
}

void ScreenController::purge() {
    handlers_.clear();
    if (current_) {
        current_->removeFromParent();
        current_->dispose();
        current_ = nullptr;
    }
    ignoreBackPress = false;
}

void ScreenController::openSignUp(std::function<void(double)> continuation) {
    (void)continuation;
    Log::e("ScreenController: the sign-up screen is not built yet");
}

IScreenController::Handle ScreenController::addOnBackPressCallback(BackHandler handler) {
    const Handle h = ++nextHandle_;
    handlers_.emplace_back(h, std::move(handler));
    return h;
}

void ScreenController::removeOnBackPressCallback(Handle handle) {
    auto it = std::find_if(handlers_.begin(), handlers_.end(), [handle](const auto& e) { return e.first == handle; });
    if (it != handlers_.end()) handlers_.erase(it);
}
