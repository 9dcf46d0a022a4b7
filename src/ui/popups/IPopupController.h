#pragma once
#include <cstdint>
#include <functional>
#include <string>

// What the application core asks of the popup stack. The popup controller
// implements it; until then `App.popups` is empty and the core skips popups.
class IPopupController {
public:
    using Action = std::function<void()>;
    using PopupId = std::uint64_t;
    virtual ~IPopupController() = default;

    // Removes and disposes every shown popup at once, every queued popup and the loading indicator.
    virtual void purge() = 0;
    // A message with one OK button, which removes the popup and then runs onClose.
    virtual void showNotification(const std::string& message, const std::string& title, Action onClose) = 0;
    // A new confirmation with OK and cancel; each removes the popup, then runs its action.
    virtual void showConfirmation(const std::string& message, const std::string& title, Action onOk,
                                  Action onCancel) = 0;
    // The ban countdown with its reason text.
    virtual void showBan(double secondsLeft, const std::string& text) = 0;
    // The forced-update popup, deaf to the back key; onClosed runs when it closes.
    virtual void showUpdate(Action onClosed) = 0;
    // A reward popup: title, picture, message and an OK button that removes it.
    virtual void showCurrencyRecieved(const std::string& message, const std::string& title,
                                      const std::string& iconTextureName) = 0;

    // A confirmation shown on top whose OK and cancel run their actions and
    // leave it up, and which takes no back key itself: its owner removes it
    // with removePopup. onPurged runs when a purge takes it away instead.
    // Answers 0 when it cannot be shown.
    virtual PopupId showStickyConfirmation(const std::string& message, const std::string& title, Action onOk,
                                           Action onCancel, Action onPurged) {
        (void)message, (void)title, (void)onOk, (void)onCancel, (void)onPurged;
        return 0;
    }
    // Plays the popup's exit and runs onRemoved once it has left. Unknown ids
    // are ignored (onRemoved does not run).
    virtual void removePopup(PopupId id, Action onRemoved) { (void)id, (void)onRemoved; }
};
