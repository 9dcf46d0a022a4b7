// The catch-up strings of a rejoined running match: the room's world
// snapshot, turn record and interrupted shot, and the turn time left, as one
// input of four lines. The match starts from them and plays on until the
// next turn waits for its player (or a bounded number of frames).
#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "billiard/PoolGame.h"
#include "billiard/PoolGameInitParams.h"
#include "billiard/PoolGamePhase.h"
#include "billiard/multi/IRemoteMessenger.h"
#include "billiard/multi/OnlineMatchHooks.h"
#include "billiard/rules/PoolRulesLocal.h"
#include "data/local/FakeStorage.h"
#include "data/local/UserPreferences.h"
#include "data/model/PublicUserDataModel.h"
#include "platform/anim/FrameClock.h"
#include "../support/MessengerDouble.h"

namespace {

// The match only checks that a room is there; it never calls it here.
std::shared_ptr<MatchJoiner> someRoom() {
    auto owner = std::make_shared<int>(0);
    return std::shared_ptr<MatchJoiner>(owner, reinterpret_cast<MatchJoiner*>(owner.get()));
}

std::vector<std::string> lines(const std::string& text, std::size_t count) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (out.size() + 1 < count) {
        const auto nl = text.find('\n', at);
        if (nl == std::string::npos) break;
        out.push_back(text.substr(at, nl - at));
        at = nl + 1;
    }
    out.push_back(at <= text.size() ? text.substr(at) : std::string());
    out.resize(count);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLogs();
    const auto parts = lines(fuzz::text(data, size), 4);
    const double timeLeft = std::strtod(parts[3].c_str(), nullptr);

    OnlineMatchHooks::makeParts = [](PoolGame& g, const std::shared_ptr<MatchJoiner>&) {
        return OnlineMatchHooks::Parts{std::make_shared<MessengerDouble>(),
                                       std::make_shared<PoolRulesLocal>(std::array<double, 2>{0, 0}, *g.frameClock),
                                       nullptr, [](const nlohmann::json&) {}};
    };
    platform::FrameClock clock;
    PoolGameServices services;
    services.preferences = std::make_shared<UserPreferences>(std::make_shared<FakeStorage>());
    {
        PoolGame game(services, clock);
        PoolGameInitParams params;
        for (auto* p : {&params.player1, &params.player2}) {
            (*p)->userData = std::make_shared<PublicUserDataModel>();
            (*p)->controlType = PoolGameInitParams::CONTROL_TYPE_LOCAL;
        }
        params.remoteOrNull = someRoom();
        params.unlockHonors = false;
        params.setCatchupData(parts[0], parts[1], parts[2], timeLeft);
        game.initialize(params);
        game.startGame();
        for (int frame = 0; frame < 900; ++frame) {
            const auto& phase = game.phase();
            if (phase.isGameOver() || phase.isAiming() || phase.isPocketSelect()) break;
            clock.advanceTime(1.0 / 60.0);
        }
        game.dispose();
    }
    OnlineMatchHooks::makeParts = nullptr;
    return 0;
}
