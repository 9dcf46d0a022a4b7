#include "support/TestDirs.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

#include <unistd.h>

namespace testdirs {
namespace {
std::filesystem::path& root() {
    static std::filesystem::path dir;
    return dir;
}
pid_t& owner() {
    static pid_t pid = 0;
    return pid;
}
// Only the process that made the folder removes it: a forked death-test
// child that exits must not take its parent's files away.
void removeAtExit() {
    if (owner() != ::getpid()) return;
    std::error_code ec;
    std::filesystem::remove_all(root(), ec);
}
} // namespace

const std::filesystem::path& processDir() {
    if (root().empty()) {
        // A unique name made by the system: no two processes, not even two
        // runs of the suite side by side, can meet in it or find old files.
        std::string pattern = (std::filesystem::temp_directory_path() / "pocketline-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("could not make a test folder in " + pattern);
        root() = pattern;
        owner() = ::getpid();
        std::atexit(removeAtExit);
    }
    return root();
}

std::filesystem::path fresh(const std::string& name) {
    const auto dir = processDir() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

} // namespace testdirs
