#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "data/model/PublicUserDataModel.h"
#include "data/remote/ServerError.h"

// What the friends service asks of the screens, popups and overlay. The game's
// host (`AppFriendsHost`, in the UI) draws all of it; tests put a recording
// host in its place. The service decides; the host only shows and removes.
class FriendsHost {
public:
    using Action = std::function<void()>;
    using UserAction = std::function<void(std::int64_t userId)>;
    using CardId = std::uint64_t;

    // A challenge card about one friend, shown at the top of the overlay.
    struct Card {
        std::string message;
        std::shared_ptr<PublicUserDataModel> user;
        UserAction onOk;      // may be empty
        UserAction onCancel;  // may be empty; the back key does the same while the card is up
        bool hasCancel = true;
        bool okEnabled = true;
    };

    virtual ~FriendsHost() = default;

    // Screens.
    virtual bool isGameScreen() const = 0;
    virtual void setIgnoreBackPress(bool ignore) = 0;
    virtual void openEnergyShop() = 0;

    // The challenge card (0: not shown) and its removal; an unknown id is ignored.
    virtual CardId showCard(const Card& card) = 0;
    virtual void removeCard(CardId card) = 0;
    // The full-screen wall on top of the popup layer (colour 0x010101, alpha 0.7).
    virtual void addWall() = 0;
    virtual void removeWall() = 0;
    // The "Waiting for opponent's device" popup, deaf to the back key, queued.
    virtual void showWaitingPopup() = 0;
    virtual void removeWaitingPopup() = 0;

    // Popups: "Connection failed" with the given text; the energy question
    // (OK and Cancel each remove it first, then run their action); the
    // expired-cue card as a modal popup (its shop and back actions run onAction).
    virtual void showConnectionFailed(const std::string& text) = 0;
    virtual void showNotEnoughEnergy(Action onOk, Action onCancel) = 0;
    virtual void showExpiredCue(std::int32_t cueId, Action onAction) = 0;
    // The error tables of the friend operations and of the shop.
    virtual void showFriendlyError(const ServerError& error) = 0;
    virtual void showShopError(const ServerError& error) = 0;

    // The chat popup with that friend selected (-1: the first).
    virtual void openChatPopup(std::int64_t friendId) = 0;
};
