#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "platform/display/Container.h"
#include "ui/screen/IMatchScreens.h"
#include "ui/screen/IScreenController.h"

// `App.screens`: the screen layer and the one back-key handler stack the
// whole application shares. The back key runs only the topmost handler.
// The screens themselves join this class with the screens' own work.
class ScreenController : public IScreenController, public IMatchScreens {
public:
    ScreenController() = default;
    // The application's controller (null when `App.screens` is something else).
    static std::shared_ptr<ScreenController> instance();

    void setParentSprite(std::shared_ptr<platform::Container> layer) { layer_ = std::move(layer); }
    const std::shared_ptr<platform::Container>& parentSprite() const { return layer_; }
    // The screen now shown, or null.
    std::shared_ptr<platform::Container> getCurrentScreen() const { return current_; }

    // While set, goBack does nothing; a purge clears it.
    bool ignoreBackPress = false;
    // Goes back one screen; with an empty history asks whether to quit when
    // exitAllowed is set, else does nothing.
    void goBack(bool exitAllowed);
    void goBack() override { goBack(true); }
    void openDisconnected() override;
    bool isGameScreen() const { return false; }

    // The back key (Escape here): runs the topmost handler only.
    void onBackKey();
    std::size_t backHandlerCount() const { return handlers_.size(); }

    // IScreenController
    void purge() override;
    void openSignUp(std::function<void(double)> continuation) override;
    Handle addOnBackPressCallback(BackHandler handler) override;
    void removeOnBackPressCallback(Handle handle) override;

private:
    std::shared_ptr<platform::Container> layer_;
    std::shared_ptr<platform::Container> current_;
    std::vector<std::pair<Handle, BackHandler>> handlers_;
    Handle nextHandle_ = 0;
};
