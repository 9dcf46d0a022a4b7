/*
 * Keeps JSON values as files in the app's storage folder. Each operation first turns the name into
 * a path through pathOf() and ends there if the name is refused. A save checks and encodes the
 * value before the file is touched, so a value that fails leaves the old file in place.
 */
#include "data/local/LocalStorage.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "Log.h"
#include "data/local/FakeStorage.h"
#include "platform/json/JsonParse.h"
#include "platform/runtime/AppFolders.h"
#include "platform/runtime/AtomicFile.h"

namespace fs = std::filesystem;

std::shared_ptr<IStorage> LocalStorage::create() {
    std::error_code ec;
    const fs::path dir = platform::AppFolders::storageDir();
    // With the error code passed in, a failed check answers false instead of throwing, and the
    // FakeStorage is used.
    if (!dir.empty() && fs::is_directory(dir, ec)) return std::make_shared<LocalStorage>();
    Log::e("no local storage folder; nothing will be kept");
    return std::make_shared<FakeStorage>();
}

// "p.r" passes, "a/b" does not. A zero character is refused because system calls would end the
// path there.
std::optional<fs::path> LocalStorage::pathOf(const std::string& name) {
    // Names are the program's own; anything that could leave the folder is refused.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\\') != std::string::npos || name.find('\0') != std::string::npos) {
        Log::e("refused local file name");
        return std::nullopt;
    }
    return platform::AppFolders::storageDir() / name;
}

void LocalStorage::save(const nlohmann::json& value, const std::string& name, Access access) {
    auto path = pathOf(name);
    if (!path) return;
    // What could not be read back is not written: the old file stays.
    if (!platform::nestsWithin(value)) {
        Log::e("Couldn't save local data:  filename: " + name + " e:nested too deeply");
        return;
    }
    std::string text;
    try {
        text = value.dump();
    } catch (const std::exception&) { // invalid UTF-8 in a text
        Log::e("Couldn't save local data:  filename: " + name + " e:unencodable value");
        return;
    }
    const auto fileAccess = access == Access::OwnerOnly ? platform::FileAccess::OwnerOnly : platform::FileAccess::Default;
    // A failed write returns here, so the log entry below stands only for a completed save.
    if (!platform::AtomicFile::write(*path, text, fileAccess)) return;
    Log::i("saved local file " + name);
}

bool LocalStorage::del(const std::string& name) {
    auto path = pathOf(name);
    if (!path) return false;
    return platform::AtomicFile::remove(*path);
}

std::optional<nlohmann::json> LocalStorage::load(const std::string& name) {
    auto path = pathOf(name);
    if (!path) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    // A file that cannot be opened, such as one not saved yet, ends here without a log entry,
    // unlike one that does not parse.
    if (!in) return std::nullopt;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    in.close();
    // The parser's own message quotes the file's content, which may be a token: never logged.
    auto value = platform::parseJson(buffer.str());
    if (!value) {
        Log::e("Couldn't load local data:  filename: " + name + " e:unreadable JSON");
        return std::nullopt;
    }
    Log::i("loaded local file " + name);
    return value;
}
