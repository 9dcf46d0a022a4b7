#pragma once
#include <memory>
#include <string>

#include "platform/controls/Theme.h"
#include "platform/text/TextFormat.h"

// The game's one font and its named text formats, and the factories that
// give every control its text renderer (right-aligned in Farsi) and its
// transparent text editor.
class UITheme : public platform::Theme {
public:
    using Format = platform::TextFormat;
    // The family the packaged Noto faces (Latin and Arabic script) are known by.
    static constexpr const char* FONT_NAME = "EmbededFontIRANYekanRegular";

    static inline const Format TEXT_FORMAT_DEFAULT{30, 0xFFFFFF};
    static inline const Format TEXT_FORMAT_50{50, 0xFFFFFF};
    static inline const Format TEXT_FORMAT_30{30, 0xFFFFFF};
    static inline const Format TEXT_FORMAT_28{28, 0xFFFFFF};
    static inline const Format TEXT_FORMAT_25{25, 0xFFFFFF};
    static inline const Format TEXT_FORMAT_21{21, 0xFFFFFF};
    static inline const Format TEXT_FORMAT_18{18, 0xFFFFFF};
    static inline const Format TEXT_FORMAT_15{15, 0xFFFFFF};
    static inline const Format TEXT_FORMAT_18_BLACK{18, 0x000000};
    static inline const Format TEXT_FORMAT_30_YELLOW{30, 0xFFC000};
    static inline const Format TEXT_FORMAT_28_YELLOW{28, 0xFFC000};
    static inline const Format TEXT_FORMAT_25_YELLOW{25, 0xFFC000};
    static inline const Format TEXT_FORMAT_18_YELLOW{18, 0xFFC000};
    static inline const Format TEXT_FORMAT_21_YELLOW{21, 0xFFC000};
    static inline const Format TEXT_FORMAT_25_RED{25, 0xFF0000};
    static inline const Format TEXT_FORMAT_15_RED{15, 0xFF0000};
    static inline const Format TEXT_FORMAT_ERROR{15, 0xFF0018};
    static inline const Format TEXT_FORMAT_GOLD{30, 0xFEB802};
    static inline const Format TEXT_FORMAT_ENERGY{30, 0x92F12B};
    static inline const Format TEXT_FORMAT_LEVEL{15, 0x000000};
    static inline const Format TEXT_FORMAT_CUPS_SMALL{25, 0xFFC000};
    static inline const Format TEXT_FORMAT_RED{30, 0xFF0000};
    static inline const Format TEXT_FORMAT_BLUE{30, 0x18C0FF};
    static inline const Format TEXT_FORMAT_LIGHT_BLUE_21{21, 0x47B6CD};
    static inline const Format TEXT_FORMAT_GREEN{30, 0x00FF00};
    static inline const Format TEXT_FORMAT_GREEN_25{25, 0x00FF00};
    static inline const Format TEXT_FORMAT_GREEN_DISCOUNT{25, 0x81C924};
    static inline const Format TEXT_FORMAT_LIGHT_GREEN{30, 0x8BC700};
    static inline const Format TEXT_FORMAT_CHAT_BUBBLE{20, 0x000000};
    static inline const Format TEXT_FORMAT_LEVELUP_TITLE{50, 0xFFFFFF};
    static inline const Format TEXT_FORMAT_LEVELUP_LEVEL{45, 0x000000};
    static inline const Format TEXT_FORMAT_LINK{18, 0x18C0FF};

    // Size over baseline font size, in both directions.
    static double baselineFontSizeRatio();

    UITheme();
    // Builds a theme and installs it as every control's theme.
    static std::shared_ptr<UITheme> install();
};
