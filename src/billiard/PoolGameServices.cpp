#include "billiard/PoolGameServices.h"

#include "App.h"
#include "billiard/sound/IGameSoundsController.h"
#include "data/remote/IHonorRequests.h"
#include "lang/LanguageManager.h"
#include "ui/notifications/IHonorCards.h"
#include "ui/popups/IQuickPopups.h"
#include "ui/screen/IMatchScreens.h"

PoolGameServices PoolGameServices::fromApp() {
    PoolGameServices s;
    App& app = App::_I_();
    s.preferences = app.preferences;
    s.config = app.config;
    s.sounds = std::dynamic_pointer_cast<IGameSoundsController>(app.sounds);
    s.popups = std::dynamic_pointer_cast<IQuickPopups>(app.popups);
    s.screens = std::dynamic_pointer_cast<IMatchScreens>(app.screens);
    s.api = std::dynamic_pointer_cast<IHonorRequests>(app.api);
    s.honorCards = std::dynamic_pointer_cast<IHonorCards>(app.overlay);
    s.fps = app.fps.get();
    s.strings = []() -> const Strings& { return App::_I_().languages->STRINGS(); };
    return s;
}
