/*
 * Forwards the message to the popups with no close action, using a fixed English title when no
 * language manager is set.
 */
#include "ui/popups/WarningNotification.h"

#include "App.h"
#include "lang/LanguageManager.h"
#include "ui/popups/IPopupController.h"

void showWarningNotification(const std::string& message) {
    if (!App::hasInstance() || !App::_I_().popups) return;
    App& app = App::_I_();
    app.popups->showNotification(message, app.languages ? app.languages->STRINGS().warning : "Warning!", nullptr);
}
