/*
 * Gathers the application's subsystems into the set of services a match uses, and adapts the
 * user's honors to the interface it expects. The drawing and the rack factory are left unset here.
 */
#include "billiard/PoolGameServices.h"

#include "App.h"
#include "billiard/sound/IGameSoundsController.h"
#include "data/model/UserDataModel.h"
#include "data/remote/IHonorRequests.h"
#include "data/user/IHonorHolder.h"
#include "data/user/UserDataContext.h"
#include "engine/rejoin/AutoRejoinFileManager.h"
#include "lang/LanguageManager.h"
#include "ui/notifications/IHonorCards.h"
#include "ui/popups/IQuickPopups.h"
#include "ui/screen/IMatchScreens.h"

namespace {
// The player's honors as the application's player context holds them.
class AppHonors : public IHonorHolder {
public:
    std::vector<unsigned> heldHonorIds() const override {
        std::vector<unsigned> ids;
        // Without a user or user data the list stays empty. Negative ids are left out, since the
        // cast would turn -1 into a huge unsigned id.
        if (App::_I_().user && App::_I_().user->userData())
            for (const auto& h : App::_I_().user->userData()->honorIDs)
                if (h.id >= 0) ids.push_back(static_cast<unsigned>(h.id));
        return ids;
    }
    void addHonor(int id) override {
        if (App::_I_().user && id >= 0) App::_I_().user->addHonor(static_cast<std::uint32_t>(id));
    }
};
} // namespace

PoolGameServices PoolGameServices::fromApp() {
    PoolGameServices s;
    App& app = App::_I_();
    s.preferences = app.preferences;
    s.config = app.config;
    s.sounds = app.sounds;
    // These casts give null when the subsystem is missing or does not offer the interface.
    s.popups = std::dynamic_pointer_cast<IQuickPopups>(app.popups);
    s.screens = std::dynamic_pointer_cast<IMatchScreens>(app.screens);
    s.api = std::dynamic_pointer_cast<IHonorRequests>(app.api);
    s.honorCards = std::dynamic_pointer_cast<IHonorCards>(app.overlay);
    s.honors = std::make_shared<AppHonors>();
    // A match that ends or is given up leaves no record to rejoin it by.
    s.rejoin = app.rejoin;
    // A plain pointer that keeps nothing alive: the application's tracker must outlive its use.
    s.fps = app.fps.get();
    // Looked up at each call, not stored, so the texts come from the language manager's current
    // state.
    s.strings = []() -> const Strings& { return App::_I_().languages->STRINGS(); };
    return s;
}
