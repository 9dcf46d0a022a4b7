#pragma once
// What the fuzz targets share: silent logs (a log line still formats the
// input it quotes) and a private storage folder of their own.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "data/remote/IHttpTransport.h"
#include "data/remote/ServerDataController.h"

#include "Log.h"
#include "platform/events/PlatformLog.h"
#include "platform/runtime/AppFolders.h"

namespace fuzz {

inline void quietLogs() {
    Log::setSink([](const std::string&) {});
    platform::setErrorSink([](const std::string&) {});
}

// A fresh folder under $TMPDIR, made the storage folder, removed at exit.
inline const std::filesystem::path& storageFolder() {
    // Held past the static destructors, so the clean-up at exit can still name it.
    static const std::filesystem::path* dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "pocketline-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        auto* made = new std::filesystem::path(pattern);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(*dir, ec);
        });
        return made;
    }();
    platform::AppFolders::setStorageDir(*dir);
    return *dir;
}

// Puts the bytes into the storage folder's file `name`.
inline void writeLocalFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(storageFolder() / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline void removeLocalFiles() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(storageFolder(), ec))
        std::filesystem::remove_all(entry.path(), ec);
}

// A back-end transport that answers only when told, as a real one answers on a later frame.
class QueuedTransport : public IHttpTransport {
public:
    void postForm(const std::string&, const platform::HttpFields&, Callback done) override {
        pending.push_back(std::move(done));
    }
    void get(const std::string&, Callback done) override { pending.push_back(std::move(done)); }
    std::vector<Callback> pending;
};

// The back-end client's central reactions (forced update, sign-out, ban, links), all doing nothing.
inline ServerDataController::Reactions quietReactions() {
    ServerDataController::Reactions reactions;
    reactions.forceUpdate = [] {};
    reactions.signOut = [] {};
    reactions.ban = [](double, const std::string&) {};
    reactions.openLink = [](const std::string&) {};
    return reactions;
}

// The pieces of the input between the marks (an empty piece where two meet).
inline std::vector<std::string_view> split(std::string_view bytes, char mark) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (;;) {
        const auto end = bytes.find(mark, start);
        out.push_back(bytes.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return out;
        start = end + 1;
    }
}

inline std::string_view bytes(const std::uint8_t* data, std::size_t size) {
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

inline std::string text(const std::uint8_t* data, std::size_t size) { return std::string(bytes(data, size)); }

} // namespace fuzz
