#pragma once
#include <filesystem>
#include <memory>
#include <vector>
#include "platform/text/FontFace.h"

namespace platform {

// The embedded fonts, read from the packaged folder ("fonts/"): a Latin and
// an Arabic-script face in regular and bold. Every character is drawn with
// the face of its script when that face has it, else with the first face
// that has it; neutral characters (spaces, digits, punctuation, marks) keep
// the face of the character before them so that a run stays in one face.
class FontLibrary {
public:
    static FontLibrary& instance();

    // Folder of the font files; the packaged folder's "fonts" by default.
    // Changing it drops the loaded faces (tests only).
    void setFolder(const std::filesystem::path& folder);
    const std::filesystem::path& folder();

    // The faces of one weight, Latin first; faces that did not load are left out.
    const std::vector<FontFace*>& faces(bool bold);
    // The face that draws `cp`, given the face of the previous character
    // (or null); null only when no face loaded at all.
    FontFace* faceFor(char32_t cp, bool bold, FontFace* previous);
    // The face whose ascent sets a line's baseline (the Latin one).
    FontFace* primary(bool bold);

    static bool isArabicScript(char32_t cp);
    // Characters that take the face of their neighbour.
    static bool isNeutral(char32_t cp);

    // File names of the faces, in the order regular Latin, regular Arabic,
    // bold Latin, bold Arabic.
    static const char* const FILES[4];

private:
    FontLibrary() = default;
    void ensureLoaded();
    std::filesystem::path folder_;
    bool folderSet_ = false, loaded_ = false;
    std::vector<std::unique_ptr<FontFace>> owned_;
    std::vector<FontFace*> regular_, bold_;
    FontFace* latin_[2] = {nullptr, nullptr};
    FontFace* arabic_[2] = {nullptr, nullptr};
};

} // namespace platform
