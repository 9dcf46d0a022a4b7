/*
 * Splits a count of seconds into days, hours, minutes and seconds by taking the largest unit out
 * first, then joins them into one timer text. The shorter overload picks the language and hands
 * over to the longer one.
 */
#include "utils/StringUtils.h"

#include "App.h"
#include "lang/LanguageManager.h"

namespace {

void appendTwoDigits(std::string& text, long long value) {
    if (value < 10) {
        text += '0';
    }
    text += std::to_string(value);
}

} // namespace

std::string StringUtils::secondsToString(long long seconds, bool skipZeroHours,
                                         const LanguageManager& languages) {
    long long rest = seconds < 0 ? 0 : seconds;
    // For example, 93784 splits into 1 day, 2 hours, 3 minutes and 4 seconds.
    const long long days = rest / 86400;
    rest -= days * 86400;
    const long long hours = rest / 3600;
    rest -= hours * 3600;
    const long long minutes = rest / 60;
    rest -= minutes * 60;

    std::string text;
    if (days > 0) {
        text += std::to_string(days);
        if (languages.isRtlOrientation()) {
            text += "\u200f" + languages.STRINGS().days + "\u200e";
        } else {
            text += languages.STRINGS().days;
        }
        text += ' ';
    }
    // Days do not bring zero hours back: with skipZeroHours, 86400 reads as the day part followed
    // by 00:00.
    if (!skipZeroHours || hours > 0) {
        text += std::to_string(hours);
        text += ':';
    }
    appendTwoDigits(text, minutes);
    text += ':';
    appendTwoDigits(text, rest);
    return text;
}

std::string StringUtils::secondsToString(long long seconds, bool skipZeroHours) {
    // Stands in while the application has no language manager, so the reference passed on is
    // valid.
    static const LanguageManager noLanguage;
    const auto& languages = App::_I_().languages;
    return secondsToString(seconds, skipZeroHours, languages ? *languages : noLanguage);
}
