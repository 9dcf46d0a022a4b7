/*
 * Shows a failed profile request as a warning; the code does not affect the text, and a fixed
 * English one serves without the language strings.
 */
#include "ui/profile/PlayerProfileErrorCodes.h"

#include "App.h"
#include "data/remote/ServerError.h"
#include "lang/LanguageManager.h"
#include "ui/popups/WarningNotification.h"

std::string PlayerProfileErrorCodes::errorMsg(std::int32_t) {
    if (!App::hasInstance() || !App::_I_().languages) return "Something went wrong";
    return App::_I_().languages->STRINGS().errorUnknown;
}

void PlayerProfileErrorCodes::showError(const ServerError& error) { showWarningNotification(errorMsg(error.firstCode())); }
