#pragma once
#include <functional>
#include <memory>

#include "ui/popups/MessagePopup.h"

// A title, a message, OK on the leading side and Cancel on the trailing
// side. The buttons only run their callbacks.
class ConfirmationPopup : public MessagePopup {
public:
    ConfirmationPopup(const std::string& msg, const std::string& title, Callback okCallback = nullptr,
                      Callback cancelCallback = nullptr, float maxWidth = 0);
    // A question whose Cancel takes it down through the popup controller; OK
    // hands it to `onOk`, and it stays up until its owner removes it.
    static std::shared_ptr<ConfirmationPopup> cancellable(
        const std::string& msg, const std::string& title,
        std::function<void(const std::shared_ptr<ConfirmationPopup>&)> onOk);
    void updateOrientation() override;
    const MyTextureButtonPtr& okButton() const { return buttons_[0]; }
    const MyTextureButtonPtr& cancelButton() const { return buttons_[1]; }
    // What the back key answers once the entry is over (the shortcut's Cancel).
    void setBackAnswer(Callback answer) { backAnswer_ = std::move(answer); }

protected:
    void onBackPress() override;

private:
    Callback backAnswer_;
};
