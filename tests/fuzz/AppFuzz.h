#pragma once
// What the fuzz targets that drive a whole application share: a fresh
// application for every input, its back-end client over a transport that
// answers only when told, and frames passing by hand.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "App.h"
#include "data/remote/IHttpTransport.h"
#include "data/remote/ServerDataController.h"
#include "platform/anim/FrameClock.h"
#include "ui/UIManagers.h"
#include "ui/screen/ScreenController.h"

namespace fuzz {

// A transport whose waiting requests are answered in the order they were made.
class AnsweringTransport : public QueuedTransport {
public:
    // Answers the oldest request not yet answered (status 200, `body` as the answer); false when none waits.
    bool answerNext(std::string_view body) {
        if (answered >= pending.size()) return false;
        platform::HttpResponse r;
        r.status = 200;
        r.body = std::string(body);
        auto done = std::move(pending[answered++]);
        if (done) done(r);
        return true;
    }
    std::size_t answered = 0;
};

// Quiet logs, the private storage folder, and a new application at 1280x720 with its managers
// installed; whatever the previous input left behind is gone.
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

// Tears down what freshApp made, frame callbacks included.
inline void endApp() {
    App::destroyInstance();
    platform::FrameClock::main().purge();
}

// The application's back-end client, signed in, over a transport that answers only when told.
inline std::shared_ptr<AnsweringTransport> quietBackEnd(App& app) {
    auto transport = std::make_shared<AnsweringTransport>();
    app.api = std::make_shared<ServerDataController>("http://127.0.0.1:8180/", transport, quietReactions());
    app.api->setToken(std::string("t"));
    return transport;
}

// `n` frames of a 60 Hz clock.
inline void frames(int n) {
    for (int i = 0; i < n; ++i) platform::FrameClock::main().advanceTime(1.0 / 60);
}

// Opens the screen and lets its opening play out; null when another screen is on top.
template <class Screen>
std::shared_ptr<Screen> openScreen() {
    auto screens = ScreenController::instance();
    screens->open<Screen>();
    frames(30);
    return std::dynamic_pointer_cast<Screen>(screens->getCurrentScreen());
}

} // namespace fuzz
