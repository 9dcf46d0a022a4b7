#pragma once
#include <memory>

#include "ui/popups/MessagePopup.h"

// A title, a message and OK. OK only runs the callback (which as a rule removes the popup).
class NotificationPopup : public MessagePopup {
public:
    NotificationPopup(const std::string& msg, const std::string& title, Callback closeCallback = nullptr,
                      float maxWidth = 0);
    void updateOrientation() override;
    const MyTextureButtonPtr& okButton() const { return buttons_[0]; }
};
