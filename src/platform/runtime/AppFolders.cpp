/*
 * Works out where the application keeps its own data and where its packaged assets lie. Each
 * lookup tries an override set by the program first, then environment variables, then built-in
 * places. The overrides are process-wide and last until reset() clears them.
 */
#include "platform/runtime/AppFolders.h"

#include <cstdlib>
#include <optional>
#include <system_error>

#include <unistd.h>

namespace platform {
namespace {

// A function-local static is built on first use, so an override can be set even while other
// globals are being initialised.
std::optional<std::filesystem::path>& storageOverride() {
    static std::optional<std::filesystem::path> p;
    return p;
}
std::optional<std::filesystem::path>& packagedOverride() {
    static std::optional<std::filesystem::path> p;
    return p;
}

std::filesystem::path defaultStorageDir() {
    // A variable that is set but empty counts as unset, and the next place is tried.
    if (const char* d = std::getenv("POCKETLINE_DATA_DIR"); d && *d) return d;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::filesystem::path(x) / "pocketline";
    if (const char* h = std::getenv("HOME"); h && *h)
        return std::filesystem::path(h) / ".local" / "share" / "pocketline";
    return std::filesystem::temp_directory_path() / "pocketline";
}

std::filesystem::path executableDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return exe.parent_path();
}

} // namespace

std::filesystem::path AppFolders::storageDir() {
    std::filesystem::path dir = storageOverride() ? *storageOverride() : defaultStorageDir();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // Replaces the folder's mode with 0700 on each call, so a folder that already existed is
    // closed to other users too. A failure is not reported, and the path is returned either way.
    if (!ec) std::filesystem::permissions(dir, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace, ec);
    return dir;
}

void AppFolders::setStorageDir(const std::filesystem::path& dir) { storageOverride() = dir; }

std::filesystem::path AppFolders::packagedDir() {
    if (packagedOverride()) return *packagedOverride();
    if (const char* d = std::getenv("POCKETLINE_PACKAGED_DIR"); d && *d) return d;
    std::error_code ec;
    auto beside = executableDir() / "packaged";
    if (!beside.empty() && std::filesystem::is_directory(beside, ec)) return beside;
    return POCKETLINE_PACKAGED_DIR;
}

void AppFolders::setPackagedDir(const std::filesystem::path& dir) { packagedOverride() = dir; }

void AppFolders::reset() {
    storageOverride().reset();
    packagedOverride().reset();
}

} // namespace platform
