/*
 * Compares alignment names exactly and with case, so "Right" is read as Left.
 */
#include "platform/text/TextFormat.h"

namespace platform {

TextAlign parseTextAlign(const std::string& name) {
    if (name == "center" || name == "centre") return TextAlign::Center;
    if (name == "right") return TextAlign::Right;
    return TextAlign::Left;
}

} // namespace platform
