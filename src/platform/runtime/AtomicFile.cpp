#include "platform/runtime/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <random>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

namespace {

fs::path folderOf(const fs::path& path) { return path.has_parent_path() ? path.parent_path() : fs::path("."); }

// ".tmp." and a part no other save of the same file uses: this process's id
// and a random number (two threads of one process differ in the latter).
std::string temporarySuffix() {
    static std::atomic<unsigned> counter{0};
    thread_local std::mt19937_64 random{std::random_device{}()};
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".tmp.%ld.%016llx%04x", static_cast<long>(::getpid()),
                  static_cast<unsigned long long>(random()), counter.fetch_add(1) & 0xffffu);
    return suffix;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Makes a rename or deletion in the folder last through a power cut.
void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

bool AtomicFile::isTemporaryOf(const fs::path& path, const std::string& fileName) {
    const std::string stem = path.filename().string() + ".tmp";
    // "<name>.tmp" alone is the fixed name that earlier builds wrote through.
    return fileName == stem || (fileName.size() > stem.size() + 1 && fileName.compare(0, stem.size() + 1, stem + ".") == 0);
}

bool AtomicFile::write(const fs::path& path, std::string_view bytes, FileAccess access) {
    const mode_t mode = access == FileAccess::OwnerOnly ? 0600 : 0666;
    fs::path temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        temporary = path;
        temporary += temporarySuffix();
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    // Exactly 0600 whatever the umask; the file was never open to others.
    bool ok = access != FileAccess::OwnerOnly || ::fchmod(fd, 0600) == 0;
    ok = ok && writeAll(fd, bytes) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    syncFolder(folderOf(path));
    return true;
}

bool AtomicFile::remove(const fs::path& path) {
    std::error_code ec;
    const bool removed = fs::remove(path, ec) && !ec;
    const fs::path folder = folderOf(path);
    fs::directory_iterator it(folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        if (!isTemporaryOf(path, it->path().filename().string())) continue;
        std::error_code ignored;
        fs::remove(it->path(), ignored);
    }
    syncFolder(folder);
    return removed;
}

} // namespace platform
