/*
 * Carries a username change from the popup to the stored user data. open() wires the popup's done
 * action to submit(), which locks the popup, shows the loading indicator and sends the name.
 * Success updates the user data, reports the next price, closes the popup and refreshes the
 * screen, in that order; failure unlocks the popup for a retry or an error. The answers hold the
 * popup weakly, so the account is updated even if the popup has gone.
 */
#include "ui/account/UsernameChange.h"

#include <cmath>

#include "App.h"
#include "data/model/UserDataModel.h"
#include "data/remote/ServerError.h"
#include "data/remote/ServerUtils.h"
#include "data/user/UserDataContext.h"
#include "lang/LanguageManager.h"
#include "lang/Strings.h"
#include "ui/account/EditTextPopup.h"
#include "ui/component/LoadingIndicator.h"
#include "ui/popups/PopupController.h"
#include "ui/screen/ScreenController.h"

namespace {
// Gives an empty string when there is no user, no user data or no name.
std::string currentName() {
    const auto& user = App::_I_().user ? App::_I_().user->userData() : nullptr;
    return user && user->username ? *user->username : std::string();
}

void removeLoading() {
    if (auto popups = PopupController::instance()) popups->removeLoading();
}
} // namespace

std::shared_ptr<EditTextPopup> UsernameChange::open(const std::string& shownName, int price,
                                                    std::function<void(int)> onChanged) {
    const auto& s = App::_I_().languages->STRINGS();
    // The done action needs the popup that is still being constructed, so it gets a slot filled
    // afterwards. The slot is weak: a shared pointer would make the popup own itself through its
    // own callback.
    auto holder = std::make_shared<std::weak_ptr<EditTextPopup>>();
    auto popup = std::make_shared<EditTextPopup>(
        [holder, onChanged](const std::string& name) {
            if (auto p = holder->lock()) submit(p, name, onChanged);
        },
        shownName, s.editNickname, price);
    *holder = popup;
    if (auto popups = PopupController::instance()) popups->showPopupInstance(popup);
    return popup;
}

void UsernameChange::submit(const std::shared_ptr<EditTextPopup>& popup, const std::string& name,
                            std::function<void(int)> onChanged) {
    auto popups = PopupController::instance();
    if (name == currentName()) {
        if (popups) popups->removePopup(popup);
        return;
    }
    popup->isInRequestNow(true);
    if (popups) popups->showLoadingIndicator(LoadingIndicator::create(true));
    std::weak_ptr<EditTextPopup> weak = popup;
    App::_I_().api->setUsername(
        name,
        [weak, onChanged](const nlohmann::json& data) {
            removeLoading();
            // The name is taken and paid for: the record shows it whatever
            // became of the popup.
            App& app = App::_I_();
            if (data.is_object() && data.contains("ud") && data["ud"].is_object()) app.user->updateFromVO(data["ud"]);
            int next = 0;
            if (data.is_object() && data.contains("ucp") && data["ucp"].is_number()) {
                const double v = data["ucp"].get<double>();
                // The range is checked before the cast because converting a double that does not
                // fit an int is undefined. 250.7 becomes 250; a missing, negative or huge price
                // leaves 0.
                if (std::isfinite(v) && v >= 0 && v < 1e9) next = static_cast<int>(v);
            }
            if (onChanged) onChanged(next);
            auto p = weak.lock();
            if (p && !p->isDisposed()) {
                p->isInRequestNow(false);
                if (auto popups = PopupController::instance()) popups->removePopup(p);
            }
            if (auto screens = ScreenController::instance()) screens->updateCrrScrData();
        },
        [weak, name, onChanged](const ServerError& error) {
            // The indicator was put up by submit(), not by the popup, so it is taken down even
            // when the popup has gone.
            removeLoading();
            auto p = weak.lock();
            if (!p || p->isDisposed()) return;
            p->isInRequestNow(false);
            if (ServerUtils::isNetworkError(error)) {
                ServerUtils::handleNetworkError(
                    error,
                    [weak, name, onChanged] {
                        auto again = weak.lock();
                        // Sends the captured name again, not what the popup holds now; submit()
                        // locks the popup and shows the indicator anew.
                        if (again && !again->isDisposed()) submit(again, name, onChanged);
                    },
                    [] { App::_I_().exitAlert(); });
                return;
            }
            p->setError(error.firstCode());
        });
}
