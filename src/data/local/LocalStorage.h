#pragma once
#include <filesystem>
#include <memory>

#include "data/local/IStorage.h"

// The local files in the private storage folder, one JSON value per file.
// Saves go through platform::AtomicFile (a temporary of its own, synced and
// renamed over the target), so a crash never leaves half a file and two
// processes saving one file never mix their contents; a deletion also takes
// the temporaries that killed saves left. A file that cannot be read or
// parsed reads as missing and is left as it is until the next save replaces it.
class LocalStorage : public IStorage {
public:
    // Uses platform::AppFolders::storageDir(), asked at each operation.
    LocalStorage() = default;

    // A LocalStorage when the storage folder can be used, else a FakeStorage.
    static std::shared_ptr<IStorage> create();

    void save(const nlohmann::json& value, const std::string& name, Access access = Access::Default) override;
    bool del(const std::string& name) override;
    std::optional<nlohmann::json> load(const std::string& name) override;

private:
    // The file's path, or none for a name that is not a plain file name.
    static std::optional<std::filesystem::path> pathOf(const std::string& name);
};
