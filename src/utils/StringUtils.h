#pragma once

#include <string>

class LanguageManager;

// Texts built from numbers for the interface.
class StringUtils {
public:
    // The countdown text of the interface timers: "[days<unit> ][hours:]mm:ss", the hours
    // never padded and left out when `skipZeroHours` is set and there are none. In Farsi the
    // day count and its unit are set apart by a right-to-left mark and followed by a
    // left-to-right mark. Callers pass whole seconds; a negative count reads as 0.
    static std::string secondsToString(long long seconds, bool skipZeroHours,
                                       const LanguageManager& languages);
    // The same in the application's current language.
    static std::string secondsToString(long long seconds, bool skipZeroHours = false);
};
