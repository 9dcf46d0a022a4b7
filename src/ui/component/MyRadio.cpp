/*
 * The constructor does all the work: label format and base size first, then the alignment, which
 * is skipped while no App exists.
 */
#include "ui/component/MyRadio.h"

#include "App.h"
#include "lang/LanguageManager.h"
#include "ui/UITheme.h"

MyRadio::MyRadio() {
    setLabelFormat(platform::ButtonState::Up, UITheme::TEXT_FORMAT_25);
    if (auto& r = labelRenderer()) r->setBaselineFontSize(static_cast<float>(25 / UITheme::baselineFontSizeRatio()));
    if (App::hasInstance())
        setLabelAlign(platform::parseTextAlign(std::string(App::_I_().languages->componentsDirection().alignment)));
}
