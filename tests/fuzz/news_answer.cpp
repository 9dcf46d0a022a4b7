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

#include "AppFuzz.h"
#include "platform/display/Stage.h"
#include "platform/runtime/Links.h"
#include "ui/news/NewsHolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // No link ever leaves the process; pictures fail at once (no client).
    platform::setLinkRecorder([](const std::string&) {});
    NewsComponent::setPictureClient(nullptr);
    {
        App& app = fuzz::freshApp();
        auto transport = fuzz::quietBackEnd(app);
        auto stage = platform::Stage::create(1280, 720);
        auto holder = NewsHolder::create();
        stage->addChild(holder);
        holder->validate();
        for (std::string_view raw : fuzz::split(fuzz::bytes(data, size), '\x1e')) {
            (void)NewsComponent::opensLink(std::string(raw));
            if (transport->pending.size() > transport->answered + 1) std::abort();  // one page at a time
            transport->answerNext(raw);
            fuzz::frames(1);
            for (const auto& card : holder->cards()) card->openLink();
        }
        holder->removeFromParent(true);
    }
    fuzz::endApp();
    platform::setLinkRecorder(nullptr);
    return 0;
}
