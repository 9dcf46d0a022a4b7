/*
 * Picks the font face for a character from four files loaded on first use. Face lookups go through
 * faces(), which loads when needed and gives the list of one weight; the script then chooses the
 * Latin or Arabic slot, with the list as fallback. Changing the folder only marks the faces stale,
 * and the next lookup loads new ones beside the old.
 */
#include "platform/text/FontLibrary.h"

#include "platform/events/PlatformLog.h"
#include "platform/runtime/AppFolders.h"

namespace platform {

const char* const FontLibrary::FILES[4] = {"NotoSans-Regular.ttf", "NotoSansArabic-Regular.ttf",
                                           "NotoSans-Bold.ttf", "NotoSansArabic-Bold.ttf"};

FontLibrary& FontLibrary::instance() {
    static FontLibrary lib;
    return lib;
}

void FontLibrary::setFolder(const std::filesystem::path& folder) {
    folder_ = folder;
    folderSet_ = true;
    loaded_ = false;
    // Faces stay allocated: glyph caches may still name them by pointer.
}

const std::filesystem::path& FontLibrary::folder() {
    if (!folderSet_) {
        folder_ = AppFolders::packagedDir() / "fonts";
        folderSet_ = true;
    }
    return folder_;
}

void FontLibrary::ensureLoaded() {
    if (loaded_) return;
    // Set before loading, so missing files are not tried or logged again until the folder changes.
    loaded_ = true;
    regular_.clear();
    bold_.clear();
    const auto dir = folder();
    for (int i = 0; i < 4; ++i) {
        // Ids continue from the faces already owned: after four loads, a new folder starts at 5. A
        // failed file uses up no id.
        auto face = FontFace::load(dir / FILES[i], static_cast<int>(owned_.size()) + 1);
        FontFace* f = face.get();
        // Index 3 gives weight 1 and the Arabic slot. A failed load stores null there, which also
        // clears a pointer from an earlier folder.
        const int weight = i / 2;
        if (i % 2 == 0)
            latin_[weight] = f;
        else
            arabic_[weight] = f;
        if (!f) continue;
        (weight ? bold_ : regular_).push_back(f);
        owned_.push_back(std::move(face));
    }
    // A missing bold face falls back to the regular one.
    if (bold_.empty()) bold_ = regular_;
    if (!latin_[1]) latin_[1] = latin_[0];
    if (!arabic_[1]) arabic_[1] = arabic_[0];
    if (regular_.empty()) logError("text: no font could be loaded from " + dir.string());
}

const std::vector<FontFace*>& FontLibrary::faces(bool bold) {
    ensureLoaded();
    return bold ? bold_ : regular_;
}

FontFace* FontLibrary::primary(bool bold) {
    // Must come before latin_ is read, since this call may load the faces.
    const auto& fs = faces(bold);
    FontFace* latin = latin_[bold ? 1 : 0];
    return latin ? latin : (fs.empty() ? nullptr : fs.front());
}

bool FontLibrary::isArabicScript(char32_t cp) {
    return (cp >= 0x0600 && cp <= 0x06FF) || (cp >= 0x0750 && cp <= 0x077F) || (cp >= 0x08A0 && cp <= 0x08FF) ||
           (cp >= 0xFB50 && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFF);
}

bool FontLibrary::isNeutral(char32_t cp) {
    if (cp < 0x80) return !((cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z'));
    return (cp >= 0x2000 && cp <= 0x206F) ||  // general punctuation, marks, joiners
           cp == 0x00A0 || cp == 0x00AB || cp == 0x00BB || cp == 0x060C || cp == 0x061B || cp == 0x061F ||
           (cp >= 0x064B && cp <= 0x065F) || cp == 0x0670 ||  // Arabic combining marks
           (cp >= 0xFE00 && cp <= 0xFE0F);                     // variation selectors
}

FontFace* FontLibrary::faceFor(char32_t cp, bool bold, FontFace* previous) {
    const auto& fs = faces(bold);
    if (fs.empty()) return nullptr;
    // Tested before the script, because a digit after Arabic text would otherwise prefer the Latin
    // face and split the run. With no previous face, the script decides.
    if (isNeutral(cp) && previous && previous->hasGlyph(cp)) return previous;
    const int w = bold ? 1 : 0;
    FontFace* preferred = isArabicScript(cp) ? arabic_[w] : latin_[w];
    if (preferred && preferred->hasGlyph(cp)) return preferred;
    for (FontFace* f : fs)
        if (f->hasGlyph(cp)) return f;
    // Nothing has it: the preferred face draws its missing-glyph box.
    return preferred ? preferred : fs.front();
}

} // namespace platform
