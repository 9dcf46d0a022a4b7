/*
 * Maps a server failure code to a text in the current language and shows a failure's first code as
 * a warning, with a fixed English text when there is no app or language table.
 */
#include "ui/shop/ShopErrorCodes.h"

#include "App.h"
#include "data/remote/ServerError.h"
#include "lang/LanguageManager.h"
#include "ui/popups/WarningNotification.h"

std::string ShopErrorCodes::errorMsg(std::int32_t code) {
    if (!App::hasInstance() || !App::_I_().languages) return "Something went wrong";
    const Strings& s = App::_I_().languages->STRINGS();
    // Named codes without a case, such as NOT_EXISTING_ENERGY_PACK, share the default text with
    // unknown ones.
    switch (code) {
    case NOT_ENOUGH_GOLD: return s.requiredGoldError;
    case UNLIMITED_ENERGY_TRIAL: return s.unlimitedEnergyTrial;
    case CHARGE_IS_NOT_ZERO: return s.chargeNotZero;
    case NOT_ENOUGH_ENERGY: return s.requiredEnergyError;
    case CHARGE_IS_ZERO: return s.chargeIsZero;
    default: return s.errorUnknown;
    }
}

void ShopErrorCodes::showError(const ServerError& error) { showWarningNotification(errorMsg(error.firstCode())); }
