#pragma once
#include <filesystem>
#include <string>

namespace platform {

// The two folders the game reads and writes: the private storage folder
// (created on first use) and the read-only packaged-assets folder.
class AppFolders {
public:
    // $POCKETLINE_DATA_DIR, else $XDG_DATA_HOME/pocketline, else ~/.local/share/pocketline;
    // created when first asked for. Tests point it at a temporary folder.
    static std::filesystem::path storageDir();
    static void setStorageDir(const std::filesystem::path& dir);

    // $POCKETLINE_PACKAGED_DIR, else "packaged" beside the executable, else the build's folder.
    static std::filesystem::path packagedDir();
    static void setPackagedDir(const std::filesystem::path& dir);

    // Forgets overrides (tests).
    static void reset();
};

} // namespace platform
