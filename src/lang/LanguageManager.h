#pragma once

#include <string>

#include "lang/ComponentsOrientationMap.h"
#include "lang/Strings.h"

// The current interface language: its string table, its layout direction and the language
// code sent to outside services. Views read STRINGS() and componentsDirection() whenever they
// build or lay themselves out; a change of language takes effect for what is built after it.
class LanguageManager {
public:
    static constexpr int NONE = -1;   // no language chosen yet
    static constexpr int ENGLISH = 1; // left to right
    static constexpr int FARSI = 2;   // right to left

    static constexpr const char* EN = "en";
    static constexpr const char* FRS = "frs";

    LanguageManager() = default;

    int language() const { return language_; }
    // Stores any id as given; every id but FARSI reads as English.
    void language(int id);

    bool isRtlOrientation() const { return language_ == FARSI; }
    const Strings& STRINGS() const;
    const ComponentsOrientationMap& componentsDirection() const;
    // "frs" for Farsi, "en" otherwise (also while no language is chosen).
    std::string toString() const;

private:
    int language_ = NONE;
};
