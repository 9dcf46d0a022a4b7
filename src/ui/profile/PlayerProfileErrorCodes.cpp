#include "ui/profile/PlayerProfileErrorCodes.h"

#include "App.h"
#include "data/remote/ServerError.h"
#include "lang/LanguageManager.h"
#include "ui/popups/IPopupController.h"

std::string PlayerProfileErrorCodes::errorMsg(std::int32_t) {
    if (!App::hasInstance() || !App::_I_().languages) return "Something went wrong";
    return App::_I_().languages->STRINGS().errorUnknown;
}

void PlayerProfileErrorCodes::showError(const ServerError& error) {
    const std::int32_t code = error.errorCodes.empty() ? SOMETHING_WENT_WRONG : error.errorCodes.front();
    if (!App::hasInstance() || !App::_I_().popups) return;
    App& app = App::_I_();
    app.popups->showNotification(errorMsg(code), app.languages ? app.languages->STRINGS().warning : "Warning!", nullptr);
}
