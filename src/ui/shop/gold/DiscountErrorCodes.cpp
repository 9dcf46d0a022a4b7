/*
 * Turns the first code of a server error into a message and tells the three refusals of a discount
 * code from other failures. A caller can ask isDiscountError first and use showError for the rest.
 */
#include "ui/shop/gold/DiscountErrorCodes.h"

#include "App.h"
#include "data/remote/ServerError.h"
#include "lang/LanguageManager.h"
#include "ui/popups/WarningNotification.h"

std::string DiscountErrorCodes::errorMsg(std::int32_t code) {
    // Without a language manager there are no translated texts, so a fixed English one is used
    // whatever the code.
    if (!App::hasInstance() || !App::_I_().languages) return "Something went wrong";
    const Strings& s = App::_I_().languages->STRINGS();
    switch (code) {
    case INVALID_CODE: return s.invalidDiscountCode;
    case CODE_EXPIRED: return s.codeNoLongerValid;
    case CODE_BEEN_USED: return s.codeHasBeenUsed;
    default: return s.errorUnknown;
    }
}

bool DiscountErrorCodes::isDiscountError(const ServerError& error) {
    // Only the first code counts: an error whose codes are 5 and then 69 is not a discount error.
    const auto code = error.firstCode();
    return code == INVALID_CODE || code == CODE_EXPIRED || code == CODE_BEEN_USED;
}

void DiscountErrorCodes::showError(const ServerError& error) { showWarningNotification(errorMsg(error.firstCode())); }
