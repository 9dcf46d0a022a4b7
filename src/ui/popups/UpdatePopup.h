#pragma once
#include <functional>

#include "ui/popups/MessagePopup.h"

// The forced update: the store's page of the game, or the store app itself;
// both quit. It has no close button.
class UpdatePopup : public MessagePopup {
public:
    // Shown under the message in every language.
    static constexpr const char* STORE_HINT =
        "If you don't have CafeBazaar installed,\nclick the Cafe Bazaar icon to download it.";
    explicit UpdatePopup(float maxWidth = 0);
    static std::shared_ptr<UpdatePopup> create(float maxWidth = 0) { return std::make_shared<UpdatePopup>(maxWidth); }
    // Runs when the update button is pressed (may be empty).
    std::function<void()> onClosed;
    void updateOrientation() override;

    const MyTextureButtonPtr& updateButton() const { return buttons_[0]; }
    const MyTextureButtonPtr& storeButton() const { return buttons_[1]; }

private:
    void onUpdate();
};
