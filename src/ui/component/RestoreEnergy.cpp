/*
 * Joins a title and the countdown with a space in one label. The title comes from the current
 * language, or is a fixed English text without an App.
 */
#include "ui/component/RestoreEnergy.h"

#include "App.h"
#include "lang/LanguageManager.h"
#include "ui/UITheme.h"
#include "ui/component/UIImages.h"

RestoreEnergy::RestoreEnergy() {
    label_ = MyLabel::create();
    label_->style(UITheme::TEXT_FORMAT_15);
    label_->textHorizontalAlign(std::string(uiDirection().alignmentInvert));
    addChild(label_);
}

void RestoreEnergy::setText(const std::string& countdown) {
    const std::string title = App::hasInstance() ? App::_I_().languages->STRINGS().freeEnergyTimerTitle : "free energy";
    label_->setText(title + " " + countdown);
}
