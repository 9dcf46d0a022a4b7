#pragma once
#include <memory>

#include "ui/popups/MessagePopup.h"

// A title, a picture, a message and OK, at least 400 wide.
class CurrencyRecievedPopup : public MessagePopup {
public:
    CurrencyRecievedPopup(const std::string& msg, const std::string& title, const std::string& iconName,
                          Callback closeCallback = nullptr, float maxWidth = 0);
    void updateOrientation() override;
    const MyTextureButtonPtr& okButton() const { return buttons_[0]; }
    const std::shared_ptr<platform::Image>& picture() const { return picture_; }
};
