/*
 * Adds a countdown line to the energy counter. If a countdown text exists during the build,
 * initExtraComponents() makes the line and the base's layout places it; otherwise a timer event of
 * phase 1 or 2 can make it later. Once made, the line follows the time-left event. Both listeners
 * sit on the app's shared dispatcher and must go in dispose().
 */
#include "ui/component/Energy.h"

#include "App.h"
#include "data/user/EnergyEvents.h"
#include "data/user/UserDataContext.h"
#include "lang/LanguageManager.h"
#include "ui/UITheme.h"

Energy::Energy(const std::string& valueText)
    : BaseCurrencyUI(App::_I_().languages->STRINGS().energy, valueText, "currency-icon-energy") {}

void Energy::initExtraComponents() {
    BaseCurrencyUI::initExtraComponents();
    makeLine();
}

bool Energy::makeLine() {
    // A second call makes no second line and no second time listener, so repeated timer events do
    // no harm.
    if (line_) return false;
    const auto& countdown = App::_I_().user->energyRestoreTime();
    if (!countdown) return false;
    line_ = std::make_shared<RestoreEnergy>();
    line_->setText(*countdown);
    addChild(line_);
    timeListener_ = App::_I_().events->addEventListener(EnergyEvents::RESTORE_ENERGY_TIME_LEFT, [this](platform::Event& e) {
        if (const auto* text = std::any_cast<std::string>(&e.data())) line_->setText(*text);
    });
    return true;
}

void Energy::placeLine() {
    if (!line_) return;
    line_->setPosition(10, 70);
    line_->setWidth(width() - 20);
}

void Energy::setPositions() {
    BaseCurrencyUI::setPositions();
    placeLine();
}

void Energy::built() {
    txt_->style(UITheme::TEXT_FORMAT_ENERGY);
    phaseListener_ = App::_I_().events->addEventListener(EnergyEvents::ON_FREE_ENERGY_TIMER, [this](platform::Event& e) {
        const auto* phase = std::any_cast<int>(&e.data());
        if (!phase || (*phase != 1 && *phase != 2)) return;
        // The build's layout is over by now, so a line made here has to be placed here.
        if (makeLine()) placeLine();
    });
}

void Energy::dispose() {
    // The counter may be disposed after the app is gone, and the dispatcher is reached through the
    // app.
    if (App::hasInstance()) {
        App::_I_().events->removeEventListener(phaseListener_);
        App::_I_().events->removeEventListener(timeListener_);
    }
    phaseListener_ = timeListener_ = 0;
    BaseCurrencyUI::dispose();
}
