#pragma once
#include <functional>
#include <memory>

#include "platform/display/Container.h"
#include "ui/component/MyTextureButton.h"

class AdvancedAssetManager;
namespace platform {
class Stage;
}

// The first start's language choice: an English button above a Farsi button.
// It stands above the display layers, outside the screen stack; the back key
// quits at once while it shows.
class ChooseLanguageScreen : public platform::Container {
public:
    using Callback = std::function<void()>;
    static std::shared_ptr<ChooseLanguageScreen> create(Callback languageSelected);
    explicit ChooseLanguageScreen(Callback languageSelected) : selected_(std::move(languageSelected)) {}
    ~ChooseLanguageScreen() override;

    void layout();
    void dispose() override;

    const MyTextureButtonPtr& englishButton() const { return english_; }
    const MyTextureButtonPtr& farsiButton() const { return farsi_; }
    bool handlesBackKey() const { return backHandle_ != 0; }

private:
    void listen();
    void onAdded();
    void onLoaded();
    void onRemoved();
    void choose(int language);

    Callback selected_;
    std::shared_ptr<AdvancedAssetManager> assets_;
    MyTextureButtonPtr english_, farsi_;
    std::uint64_t backHandle_ = 0;
    std::weak_ptr<platform::DisplayObject> stageRef_;
    platform::ListenerHandle added_ = 0, removed_ = 0, resized_ = 0;
};
