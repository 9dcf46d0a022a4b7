#include "data/remote/ServerUtils.h"

#include <memory>
#include <optional>
#include <vector>

#include "App.h"
#include "Log.h"
#include "lang/LanguageManager.h"

namespace {

struct Pending {
    ServerUtils::Action retry, cancel, onAnyButton;
};

struct Dialog {
    IPopupController::PopupId popup = 0;
    IScreenController::Handle backHandle = 0;
    std::weak_ptr<IPopupController> popups;
    std::weak_ptr<IScreenController> screens;
    bool leaving = false;
    std::vector<Pending> pending;
    std::uint64_t generation = 0;
};

std::optional<Dialog>& dialog() {
    static std::optional<Dialog> d;
    return d;
}

std::uint64_t g_generation = 0;

bool current(std::uint64_t generation) { return dialog() && dialog()->generation == generation; }

void run(const ServerUtils::Action& a) {
    if (a) a();
}

void dropBackHandler() {
    auto& d = *dialog();
    if (!d.backHandle) return;
    if (auto screens = d.screens.lock()) screens->removeOnBackPressCallback(d.backHandle);
    d.backHandle = 0;
}

void onCancel(std::uint64_t generation) {
    if (!current(generation) || dialog()->leaving) return;
    // A copy: an action may hand over a new failure or purge the popups.
    const std::vector<Pending> pending = dialog()->pending;
    for (const auto& p : pending) run(p.onAnyButton);
    // One answer for the one dialog: giving up asks once (as a rule the quit
    // question), however many failures wait behind it.
    for (const auto& p : pending)
        if (p.cancel) {
            p.cancel();
            return;
        }
}

void onRemoved(std::uint64_t generation) {
    if (!current(generation)) return;
    std::vector<Pending> pending = std::move(dialog()->pending);
    // Forgotten first, so a retry that fails again shows a new dialog.
    dialog().reset();
    for (const auto& p : pending) run(p.retry);
}

void onOk(std::uint64_t generation) {
    if (!current(generation) || dialog()->leaving) return;
    auto& d = *dialog();
    d.leaving = true;
    const auto popup = d.popup;
    dropBackHandler();
    auto popups = d.popups.lock();
    // The button actions run before the removal can finish, so a retry never
    // runs ahead of its own button action.
    const std::vector<Pending> pending = d.pending;
    for (const auto& p : pending) run(p.onAnyButton);
    if (!current(generation)) return;
    if (popups) {
        popups->removePopup(popup, [generation] { onRemoved(generation); });
    } else {
        onRemoved(generation);
    }
}

void onPurged(std::uint64_t generation) {
    if (!current(generation)) return;
    dropBackHandler();
    dialog().reset();
}

} // namespace

bool ServerUtils::isNetworkError(const ServerError& error) {
    switch (error.id) {
    case ServerError::NETWORK_ERROR:
    case ServerError::IO_ERROR:
    case ServerError::SECURITY_ERROR:
    case ServerError::DATA_FORMAT_ERROR:
    case ServerError::UNKNOWN_ERROR: return true;
    default: return false;
    }
}

bool ServerUtils::isErrorHandled() { return dialog().has_value(); }

std::size_t ServerUtils::pendingCount() { return dialog() ? dialog()->pending.size() : 0; }

void ServerUtils::reset() { dialog().reset(); }

void ServerUtils::handleNetworkError(const ServerError&, Action retry, Action cancel, Action onAnyButton) {
    if (dialog()) {
        auto& d = *dialog();
        d.pending.push_back({std::move(retry), std::move(cancel), onAnyButton});
        // OK has already been pressed for this dialog: the new failure is
        // repeated with the others, and its button action runs now.
        if (d.leaving) run(onAnyButton);
        return;
    }
    App& app = App::_I_();
    if (!app.popups) {
        Log::e("ServerUtils: no popup controller; a network failure cannot be offered for retry");
        return;
    }
    const auto generation = ++g_generation;
    dialog() = Dialog{};
    dialog()->generation = generation;
    dialog()->pending.push_back({std::move(retry), std::move(cancel), std::move(onAnyButton)});
    dialog()->popups = app.popups;
    dialog()->screens = app.screens;
    const auto& s = app.languages->STRINGS();
    const auto popup = app.popups->showStickyConfirmation(
        s.noInternetMsg, s.noInternetTitle, [generation] { onOk(generation); },
        [generation] { onCancel(generation); }, [generation] { onPurged(generation); });
    if (!current(generation)) return;  // purged while being shown
    if (popup == 0) {
        Log::e("ServerUtils: the retry dialog could not be shown");
        dialog().reset();
        return;
    }
    dialog()->popup = popup;
    if (app.screens) dialog()->backHandle = app.screens->addOnBackPressCallback([generation] { onCancel(generation); });
}
