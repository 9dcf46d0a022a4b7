#pragma once
#include <filesystem>
#include <string_view>

namespace platform {

// Who may read a written file: what the process's umask allows, or the
// owner only (mode 0600 from the moment the file exists).
enum class FileAccess { Default, OwnerOnly };

// Writes small files whole, so that a reader sees either the old content or
// the new, never a mix, even when the process is killed midway or two
// processes save the same file at once.
class AtomicFile {
public:
    // Writes `bytes` as the whole content of `path`: into a new temporary
    // file beside it (a name of its own, created exclusively with its final
    // mode), synced, renamed over `path`, and the folder synced. False on any
    // failure; the old file then stays as it was and no temporary remains.
    static bool write(const std::filesystem::path& path, std::string_view bytes,
                      FileAccess access = FileAccess::Default);

    // Deletes `path` and the temporaries that saves of it may have left
    // behind when killed. True when `path` itself was deleted.
    static bool remove(const std::filesystem::path& path);

    // True for the name of a temporary file of a save of `path`.
    static bool isTemporaryOf(const std::filesystem::path& path, const std::string& fileName);
};

} // namespace platform
