#include "lang/LanguageManager.h"

namespace {

// Both tables are built on first use and kept for the life of the process, so a change of
// language never rebuilds them and every manager hands out the same two records.
const Strings& englishTable() {
    static const Strings table = Strings::english();
    return table;
}

const Strings& farsiTable() {
    static const Strings table = Strings::farsi();
    return table;
}

} // namespace

void LanguageManager::language(int id) {
    language_ = id;
}

const Strings& LanguageManager::STRINGS() const {
    return isRtlOrientation() ? farsiTable() : englishTable();
}

const ComponentsOrientationMap& LanguageManager::componentsDirection() const {
    return isRtlOrientation() ? ComponentsOrientationMap::rightToLeft
                              : ComponentsOrientationMap::leftToRight;
}

std::string LanguageManager::toString() const {
    return isRtlOrientation() ? FRS : EN;
}
