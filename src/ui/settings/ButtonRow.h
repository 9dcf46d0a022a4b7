#pragma once
#include <functional>
#include <memory>
#include <string>

#include "ui/component/BaseSettingsRow.h"
#include "ui/component/MyTextureButton.h"

// A settings row with one texture button at the trailing edge; a press calls back.
class ButtonRow : public BaseSettingsRow {
public:
    ButtonRow(const std::string& txt, const std::string& btnTextureName, std::function<void()> clickCallback);
    const MyTextureButtonPtr& button() const { return button_; }
    void dispose() override;

private:
    MyTextureButtonPtr button_;
    platform::ListenerHandle triggered_ = 0;
};
