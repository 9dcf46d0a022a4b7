// Fuzz target: the news list fed with back-end answers made from raw bytes.
// The input is cut at 0x1E; each piece answers the list's pending page
// request as the answer body (an envelope, its "d" and an item under "n"
// with picture, link and text of any kind), and a frame passes after each.
// Every piece is also asked whether a card would open it as a link.
// Nothing may crash; the list asks for one page at a time.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "App.h"
#include "data/remote/IHttpTransport.h"
#include "data/remote/ServerDataController.h"
#include "platform/anim/FrameClock.h"
#include "platform/display/Stage.h"
#include "platform/runtime/Links.h"
#include "ui/UIManagers.h"
#include "ui/news/NewsHolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLogs();
    fuzz::storageFolder();
    App::destroyInstance();
    platform::FrameClock::main().purge();
    App::onStageResized(1280, 720);
    // No link ever leaves the process; pictures fail at once (no client).
    platform::setLinkRecorder([](const std::string&) {});
    NewsComponent::setPictureClient(nullptr);
    {
        App& app = App::_I_();
        UIManagers::install(app);
        auto transport = std::make_shared<fuzz::QueuedTransport>();
        app.api = std::make_shared<ServerDataController>("http://127.0.0.1:8180/", transport, fuzz::quietReactions());
        app.api->setToken(std::string("t"));
        auto stage = platform::Stage::create(1280, 720);
        auto holder = NewsHolder::create();
        stage->addChild(holder);
        holder->validate();
        const std::string_view bytes(reinterpret_cast<const char*>(data), size);
        std::size_t answered = 0;
        for (std::string_view raw : fuzz::split(bytes, '\x1e')) {
            (void)NewsComponent::opensLink(std::string(raw));
            if (transport->pending.size() > answered + 1) std::abort();  // one page at a time
            if (answered < transport->pending.size()) {
                platform::HttpResponse r;
                r.status = 200;
                r.body = std::string(raw);
                auto done = std::move(transport->pending[answered++]);
                if (done) done(r);
            }
            platform::FrameClock::main().advanceTime(1.0 / 60);
            for (const auto& card : holder->cards()) card->openLink();
        }
        holder->removeFromParent(true);
    }
    App::destroyInstance();
    platform::FrameClock::main().purge();
    platform::setLinkRecorder(nullptr);
    return 0;
}
