#pragma once
#include <map>
#include <memory>

#include "engine/friends/FriendsHost.h"
#include "ui/popups/IPopupController.h"

class IngameNotification;
namespace platform {
class Quad;
}

// The friends service's host in the game: challenge cards on the overlay's
// notifications, the wall over the popups, the waiting popup, the error and
// requirement popups, the shops and the chat popup.
class AppFriendsHost : public FriendsHost {
public:
    // Puts a friends service over this host into App.user, unless one is there.
    static void install();

    bool isGameScreen() const override;
    void setIgnoreBackPress(bool ignore) override;
    void openEnergyShop() override;
    CardId showCard(const Card& card) override;
    void removeCard(CardId card) override;
    void addWall() override;
    void removeWall() override;
    void showWaitingPopup() override;
    void removeWaitingPopup() override;
    void showConnectionFailed(const std::string& text) override;
    void showNotEnoughEnergy(Action onOk, Action onCancel) override;
    void showExpiredCue(std::int32_t cueId, Action onAction) override;
    void showFriendlyError(const ServerError& error) override;
    void showShopError(const ServerError& error) override;
    void openChatPopup(std::int64_t friendId) override;

    // The card shown under that id, or null.
    std::shared_ptr<IngameNotification> card(CardId id) const;

private:
    CardId nextCard_ = 0;
    std::map<CardId, std::shared_ptr<IngameNotification>> cards_;
    std::shared_ptr<platform::Quad> wall_;
    std::shared_ptr<void> waitingPopup_;
};
