/*
 * Plays a list of named steps that put popups, indicators, counters, toasts and profile views on
 * the application's layers. start() installs the managers, adds the layers and queues the
 * pictures; once they are loaded, show() builds the first step. Each show() raises generation_,
 * clears what the step before left and builds the scene whose name matches. next() follows from
 * the back key or from a step's popup leaving the stage, and returns to the first step after the
 * last.
 */
#include "ui/PopupsDemo.h"

#include <algorithm>

#include "App.h"
#include "lang/LanguageManager.h"
#include "platform/display/DisplayEvents.h"
#include "ui/UIManagers.h"
#include "ui/UITheme.h"
#include "ui/component/Energy.h"
#include "ui/component/Gold.h"
#include "ui/component/GoldComponent.h"
#include "ui/component/LoadingIndicator.h"
#include "ui/component/Logo.h"
#include "ui/component/RechargeCostComponent.h"
#include "ui/component/TextInputComponent.h"
#include "ui/component/TinyLoadingIndicator.h"
#include "ui/notifications/OverlayManager.h"
#include "ui/popups/ConfirmationPopup.h"
#include "ui/popups/CurrencyRecievedPopup.h"
#include "ui/popups/NotificationPopup.h"
#include "ui/popups/PopupController.h"
#include "ui/popups/TextPopup.h"
#include "ui/profile/HonorsPanel.h"
#include "ui/profile/PrivatePlayerProfilePopup.h"
#include "ui/profile/ProfileDemo.h"
#include "ui/profile/PublicPlayerProfilePopup.h"
#include "ui/screen/ScreenController.h"

namespace {
// The reading direction decides, not the language number.
bool farsi() { return App::_I_().languages->isRtlOrientation(); }
std::string pick(const char* en, const char* fa) { return farsi() ? fa : en; }
} // namespace

// The order here is the order of play, and step_ is an index into it. show() compares these names
// as text, so a name without a branch there gives an empty step.
const std::vector<std::string>& PopupsDemo::stepNames() {
    static const std::vector<std::string> names = {"notification", "confirmation", "currency", "text",
                                                   "loading",      "busy",         "counters", "toast",
                                                   "honors",       "own profile", "own profile guest",
                                                   "honor bubble", "public friend", "public stranger",
                                                   "public request"};
    return names;
}

// The caller must keep the returned pointer: the callbacks set up here hold the demo weakly and do
// nothing once it is gone.
std::shared_ptr<PopupsDemo> PopupsDemo::start(const std::shared_ptr<platform::Stage>& stage, int language,
                                              const std::string& firstStep) {
    auto demo = std::make_shared<PopupsDemo>();
    demo->stage_ = stage;
    App::onStageResized(stage->stageWidth(), stage->stageHeight());
    App& app = App::_I_();
    app.languages->language(language);
    UIManagers::install(app);
    const auto layers = UIManagers::addLayers(app, *stage);
    demo->screens_ = layers.screens;
    demo->popups_ = layers.popups;
    demo->overlay_ = layers.overlay;
    // The demo's own handler stands lowest: on a step without a popup the back key moves on.
    std::weak_ptr<PopupsDemo> w = demo;
    app.screens->addOnBackPressCallback([w] {
        if (auto d = w.lock()) d->next();
    });
    const auto& names = stepNames();
    const auto it = std::find(names.begin(), names.end(), firstStep);
    // An unknown or empty name is not found and gives 0; "currency" gives 2.
    const std::size_t first = it == names.end() ? 0 : static_cast<std::size_t>(it - names.begin());
    // The last folder depends on the language: 2 loads the Farsi one, any other number the English
    // one.
    app.assets->enqueue(std::vector<std::string>{"assets-preload", "assets/ui", "assets/currency", "assets/honors",
                                                 "assets/signup", "assets/shop", "assets/pprofile", "assets/avatars", "assets/cues", "assets/tournaments",
                                                 language == 2 ? "assets-farsi" : "assets-en"});
    app.assets->loadQueue([w, first](double ratio) {
        auto d = w.lock();
        // Progress below 1 is ignored, and ready_ lets the first step be shown only once: of the
        // ratios 0.4, 1 and 1, just the first 1 acts.
        if (!d || ratio < 1 || d->ready_) return;
        d->ready_ = true;
        d->show(first);
    });
    return demo;
}

const std::string& PopupsDemo::currentStep() const { return stepNames()[step_]; }

void PopupsDemo::backKey() {
    if (auto s = ScreenController::instance()) s->onBackKey();
}

void PopupsDemo::clear() {
    // These are the views a step put on the layer itself. Popups and overlay messages are not in
    // parts_; their own managers purge them below.
    for (auto& p : parts_) {
        p->removeFromParent();
        p->dispose();
    }
    parts_.clear();
    if (auto c = PopupController::instance()) c->purge();
    if (auto o = std::dynamic_pointer_cast<OverlayManager>(App::_I_().overlay)) o->purge();
}

// With 15 names, the step after index 14 is (14 + 1) % 15 = 0.
void PopupsDemo::next() { show((step_ + 1) % stepNames().size()); }

void PopupsDemo::show(std::size_t step) {
    ++generation_;
    // The handler of a popup the purge takes away must not move the demo on.
    const auto generation = generation_;
    clear();
    step_ = step;
    auto popups = PopupController::instance();
    auto overlay = std::dynamic_pointer_cast<OverlayManager>(App::_I_().overlay);
    const auto& s = App::_I_().languages->STRINGS();
    std::weak_ptr<PopupsDemo> w = weak_from_this();
    // Moves the demo on when popup p leaves the stage. The generation is tested twice: at the
    // event, so that a popup of generation 3 purged by the show() that began generation 4 is
    // ignored, and again on the delayed call, as another step may have begun in between. The delay
    // keeps show(), which purges the popups, from running inside the removal event.
    auto onLeave = [w, generation](const BasePopupPtr& p) {
        p->addEventListener(platform::DisplayEvents::REMOVED_FROM_STAGE, [w, generation](platform::Event&) {
            auto d = w.lock();
            if (!d || d->generation_ != generation) return;
            platform::FrameClock::main().delayCall([w, generation] {
                if (auto dd = w.lock(); dd && dd->generation_ == generation) dd->next();
            }, 0);
        });
    };
    const std::string& name = stepNames()[step];
    if (name == "notification") {
        onLeave(popups->quickAlertPopup(s.notLeegedInMsg, s.notLeegedInTitle));
    } else if (name == "confirmation") {
        onLeave(popups->quickConfirmPopup(s.exitGameMsg, s.exitGameTitle));
    } else if (name == "currency") {
        std::string msg = s.youErnedEnergyGift;
        // Only the first placeholder is filled; a text without one stays as it is.
        if (auto at = msg.find("$$"); at != std::string::npos) msg.replace(at, 2, "5");
        std::shared_ptr<CurrencyRecievedPopup> p;
        // The callback has to name the popup it closes, but is built before that popup exists. It
        // reads this holder, filled right after construction. The pointer inside is weak, as a
        // strong one would let the popup own itself through its own callback.
        auto holder = std::make_shared<std::weak_ptr<CurrencyRecievedPopup>>();
        p = std::make_shared<CurrencyRecievedPopup>(msg, s.congrats, "energyPack-2", [holder] {
            if (auto me = holder->lock())
                if (auto c = PopupController::instance()) c->removePopup(std::static_pointer_cast<BasePopup>(me));
        });
        *holder = p;
        popups->showPopupInstance(p);
        onLeave(p);
    } else if (name == "text") {
        auto p = std::make_shared<TextPopup>(s.privacyPolicyText);
        popups->showPopupInstance(p);
        onLeave(p);
    } else if (name == "loading") {
        auto l = LoadingIndicator::create(true, s.loadingRejoining);
        popups->showLoadingIndicator(l);
    } else if (name == "busy") {
        // Views in this step and in "counters" go straight onto the popup layer, so each must also
        // enter parts_, or clear() would leave it standing under the next step.
        auto tiny = TinyLoadingIndicator::create(420, 50);
        // 210 is half of the 420 given to create(); change the two together.
        tiny->setPosition(static_cast<float>(App::DESIGN_W()) / 2 - 210, 520);
        popups_->addChild(tiny);
        parts_.push_back(tiny);
        auto logo = Logo::create();
        logo->setPosition(static_cast<float>(App::DESIGN_W()) / 2, 300);
        popups_->addChild(logo);
        parts_.push_back(logo);
    } else if (name == "counters") {
        auto gold = Gold::create("1250");
        gold->setPosition(60, 40);
        auto energy = Energy::create("18");
        energy->setPosition(300, 40);
        auto cost = std::make_shared<RechargeCostComponent>(s.cost, UITheme::TEXT_FORMAT_25);
        cost->value("3");
        cost->setPosition(60, 200);
        auto goldTag = std::make_shared<GoldComponent>();
        goldTag->value("500");
        goldTag->setPosition(300, 200);
        auto field = TextInputComponent::create(s.username, "username-icon", s.enter4to12AlphaNumetric);
        field->setPosition(60, 300);
        auto broken = TextInputComponent::create(s.password, "password-icon", s.enter4to20AlphaNumetric, true);
        // A short password with its error set by hand, so the field's error look shows without any
        // typing.
        broken->setText("ab");
        broken->setError(s.passTooShortError);
        broken->setPosition(60, 420);
        for (auto& part : std::vector<std::shared_ptr<platform::DisplayObject>>{gold, energy, cost, goldTag, field, broken}) {
            popups_->addChild(part);
            parts_.push_back(part);
        }
    } else if (name == "toast") {
        overlay->toast(pick("Your gift is on its way", "هدیه شما در راه است"), 1);
    } else if (name == "honors") {
        // The three cards cover the reward cases: the first has neither energy nor gold, the
        // second 5 energy, the third 5 energy and 100 gold.
        for (int i = 1; i <= 3; ++i) {
            HonorDataModel h;
            h.textureID = i;
            h.title = pick("First steps", "گام نخست");
            h.description = pick("Win your first match against another player.", "اولین بازی خود را ببرید.");
            h.energy = i == 1 ? 0 : 5;
            h.gold = i == 3 ? 100 : 0;
            overlay->achievements->showNotification(std::make_shared<AchievementNotification>(h));
        }
    } else if (name == "own profile" || name == "own profile guest" || name == "honor bubble") {
        // The sample record is filled in before the popup is built. "honor bubble" uses the same
        // non-guest record as "own profile".
        ProfileDemo::fill(name == "own profile guest");
        // The demo has no back end: the popup shows the sample record without loading it.
        App::_I_().api = nullptr;
        auto p = std::make_shared<PrivatePlayerProfilePopup>();
        popups->showPopupInstance(p);
        p->updateUserData();
        onLeave(p);
        if (name == "honor bubble") {
            // The bubble of the last tile, once the popup stands still.
            std::weak_ptr<PrivatePlayerProfilePopup> weak = p;
            // The extra 0.1 lets the call fall after the opening animation.
            platform::FrameClock::main().delayCall([weak] {
                auto popup = weak.lock();
                // The popup may be closed during the wait, and something else may still own it
                // then, so a successful lock() is not enough.
                if (!popup || popup->disposed()) return;
                auto tiles = popup->honors()->tiles();
                if (!tiles.empty()) popup->honors()->showInformation(*tiles.back());
            }, BasePopup::ANIMATION_TIME + 0.1);
        }
    } else if (name == "public friend" || name == "public stranger" || name == "public request") {
        // Filled again here because start() can begin at this step, with no profile step before
        // it.
        ProfileDemo::fill(false);
        // The step name picks the argument: 1 for the friend, 3 for the request, 0 for the
        // stranger.
        auto p = PublicPlayerProfilePopup::open(ProfileDemo::otherPlayer(name == "public friend" ? 1 : name == "public request" ? 3 : 0));
        onLeave(p);
    }
}
