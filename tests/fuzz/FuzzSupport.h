#pragma once
// What the fuzz targets share: silent logs (a log line still formats the
// input it quotes) and a private storage folder of their own.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "App.h"
#include "data/remote/IHttpTransport.h"
#include "data/remote/ServerDataController.h"
#include "platform/anim/FrameClock.h"
#include "ui/UIManagers.h"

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

inline std::string text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// The bytes cut at every `mark` (an empty piece between two marks counts).
inline std::vector<std::string_view> pieces(std::string_view bytes, char mark) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (;;) {
        const auto end = bytes.find(mark, start);
        out.push_back(bytes.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return out;
        start = end + 1;
    }
}

// A new application on a 1280 x 720 stage with the interface's managers,
// silent logs, its own storage folder and a frame clock of its own.
inline App& freshApp() {
    quietLogs();
    storageFolder();
    App::destroyInstance();
    platform::FrameClock::main().purge();
    App::onStageResized(1280, 720);
    App& app = App::_I_();
    UIManagers::install(app);
    return app;
}

// The application's back-end client over a queued transport, logged in,
// whose central reactions (forced update, sign-out, ban, links) do nothing.
inline std::shared_ptr<QueuedTransport> quietBackend(App& app) {
    auto transport = std::make_shared<QueuedTransport>();
    ServerDataController::Reactions reactions;
    reactions.forceUpdate = [] {};
    reactions.signOut = [] {};
    reactions.ban = [](double, const std::string&) {};
    reactions.openLink = [](const std::string&) {};
    app.api = std::make_shared<ServerDataController>("http://127.0.0.1:8180/", transport, reactions);
    app.api->setToken(std::string("t"));
    return transport;
}

// Answers the next request still waiting, if any, with `body` (status 200).
inline void answerNext(QueuedTransport& transport, std::size_t& answered, std::string_view body) {
    if (answered >= transport.pending.size()) return;
    platform::HttpResponse r;
    r.status = 200;
    r.body = std::string(body);
    auto done = std::move(transport.pending[answered++]);
    if (done) done(r);
}

} // namespace fuzz
