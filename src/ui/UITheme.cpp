/*
 * Builds the theme from which controls get their default text style, text renderer and text
 * editor. The style is fixed when the theme is built, while the two factories run later, once for
 * each object asked for.
 */
#include "ui/UITheme.h"

#include "App.h"
#include "engine/display/MyTextFieldTextEditor.h"
#include "lang/LanguageManager.h"
#include "platform/text/TextField.h"
#include "ui/IClickSound.h"

namespace {
// Falls back to left alignment when there is no application object, so text can be made without
// one.
platform::TextAlign leadingAlign() {
    if (!App::hasInstance()) return platform::TextAlign::Left;
    return platform::parseTextAlign(std::string(App::_I_().languages->componentsDirection().alignment));
}
} // namespace

double UITheme::baselineFontSizeRatio() { return 1.9; }

UITheme::UITheme() {
    platform::TextStyle style;
    style.format = TEXT_FORMAT_DEFAULT;
    // With the default size of 30 this gives 30 / 1.9, about 15.8.
    style.baselineFontSize = static_cast<float>(TEXT_FORMAT_DEFAULT.size / baselineFontSizeRatio());
    setDefaultTextStyle(style);
    setTextRendererFactory([] {
        platform::TextStyle s;
        s.format = TEXT_FORMAT_DEFAULT;
        s.baselineFontSize = static_cast<float>(TEXT_FORMAT_DEFAULT.size / baselineFontSizeRatio());
        // The direction current when the renderer is made; a language
        // change restarts the application.
        s.align = leadingAlign();
        return platform::TextField::create({}, s);
    });
    setTextEditorFactory([] { return std::make_shared<MyTextFieldTextEditor>(); });
}

std::shared_ptr<UITheme> UITheme::install() {
    auto theme = std::make_shared<UITheme>();
    platform::Theme::install(theme);
    return theme;
}

void playButtonClick() {
    // Without an application object or its sounds the click is silently skipped.
    if (!App::hasInstance()) return;
    if (auto sounds = App::_I_().sounds) sounds->playButtonClick();
}
