#pragma once
#include <functional>
#include <memory>

#include "platform/controls/Button.h"

// The skinned button with a text label and the click sound (tabs, switches).
class MySkinnedButton : public platform::Button {
public:
    MySkinnedButton();
    static std::shared_ptr<MySkinnedButton> create() { return std::make_shared<MySkinnedButton>(); }
    void clickSoundReference(std::function<void()> sound) { sound_ = std::move(sound); }
    void dispose() override;

private:
    std::function<void()> sound_;
    platform::ListenerHandle soundListener_ = 0;
};
