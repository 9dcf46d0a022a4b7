#pragma once
// The bracket screen over a back end that answers when the test says so, a
// multiplayer service in memory and clocks moved by hand.
#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Dev.h"
#include "data/remote/ITournamentBackend.h"
#include "engine/Clock.h"
#include "ui/matchmaking/MatchmakingFixture.h"
#include "ui/tournament/TournamentChartScreen.h"
#include "ui/tournament/TournamentData.h"

namespace chart {

using json = nlohmann::json;

// A whole bracket of 8 rounds. Round 0's seats are `seat(m, side)`; later
// rounds wait (-1) unless `later` fills them; no match is decided.
inline json bracket(const std::function<std::int32_t(int, int)>& seat,
                    const std::function<void(int, int, json&)>& later = nullptr) {
    json td = json::array();
    for (int r = 0; r < 8; ++r) {
        json round = json::array();
        for (int m = 0; m < (1 << (7 - r)); ++m) {
            json rec = {{"id", 1000 + r * 200 + m}, {"lid", r == 0 ? seat(m, 0) : -1}, {"rid", r == 0 ? seat(m, 1) : -1},
                        {"lo", false}, {"ro", false}, {"w", -1}};
            if (later) later(r, m, rec);
            round.push_back(rec);
        }
        td.push_back(round);
    }
    return td;
}

// Seats 100, 101, ... in round 0, with the player (id 12) in slot `mySlot`'s left seat.
inline json bracketWithMe(int mySlot) {
    return bracket([mySlot](int m, int side) { return m == mySlot && side == 0 ? 12 : 100 + 2 * m + side; });
}

inline json participants(bool withMe) {
    json u = json::array();
    if (withMe) u.push_back({{"id", 12}, {"u", "ann"}, {"cp", 150}, {"a", 3}, {"i", 1}});
    u.push_back({{"id", 100}, {"u", "bob"}, {"cp", 90}, {"a", 5}, {"i", 2}});
    return u;
}

struct FakeTournamentBackend : ITournamentBackend {
    struct Call {
        bool whole;
        int league;
        OnData onData;
        OnFail onFail;
    };
    std::deque<Call> calls;
    int sent = 0;
    void getTournamentCrrData(int league, OnData ok, OnFail fail) override {
        ++sent;
        calls.push_back({false, league, std::move(ok), std::move(fail)});
    }
    void getTournamentAllData(int league, OnData ok, OnFail fail) override {
        ++sent;
        calls.push_back({true, league, std::move(ok), std::move(fail)});
    }
    // Answers the oldest outstanding request.
    void answer(const json& data) {
        ASSERT_FALSE(calls.empty()) << "no request is outstanding";
        auto c = std::move(calls.front());
        calls.pop_front();
        c.onData(data);
    }
    void fail(std::int32_t code) {
        ASSERT_FALSE(calls.empty()) << "no request is outstanding";
        auto c = std::move(calls.front());
        calls.pop_front();
        c.onFail(ServerError(code));
    }
};

// A screen kept in history under the bracket.
struct HistoryScreen : BaseScr {
    HistoryScreen() { setName("HistoryScreen"); }
    void initialize() override { addToHistory = true; }
};

} // namespace chart

class ChartTest : public MatchmakingTest {
protected:
    static constexpr double T0 = 1'800'000'000;  // the server's Unix seconds at the start

    void SetUp() override {
        MatchmakingTest::SetUp();
        deviceMs = (T0 + 0.25) * 1000;
        Clock::setDeviceClock([this] { return deviceMs; });
        App::_I_().clock->setToUnixSeconds(T0);
        backend = std::make_shared<chart::FakeTournamentBackend>();
        auto b = backend;
        TournamentChartScreen::backendSource() = [b] { return b; };
    }
    void TearDown() override {
        screens->purge();
        popups->purge();
        Clock::setDeviceClock(nullptr);
        TournamentChartScreen::backendSource() = nullptr;
        Dev::clearTournamentReturn();
        MatchmakingTest::TearDown();
    }
    // Frames of 1/60 s; the device clock moves with them.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            deviceMs += 1000.0 / 60;
            platform::FrameClock::main().advanceTime(1.0 / 60);
        }
    }
    void seconds(double s) { frames(static_cast<int>(std::lround(s * 60))); }
    double now() const { return deviceMs / 1000; }

    // Opens the bracket screen of league 2 over the main stack.
    std::shared_ptr<TournamentChartScreen> open() {
        screens->open(ScreenKind::of<TournamentChartScreen>("TournamentChartScreen"), 2);
        frames(1);
        return std::dynamic_pointer_cast<TournamentChartScreen>(screens->getCurrentScreen());
    }
    // A whole answer: round `cr` starting `startIn` seconds from now.
    nlohmann::json answer(int cr, double startIn, int ml, const nlohmann::json& td, bool withMe = true) const {
        nlohmann::json a = {{"t", std::floor(now())}, {"cr", cr}, {"nrt", std::floor(now() + startIn)}, {"ml", ml},
                            {"u", chart::participants(withMe)}, {"wot", 60}, {"bd", 300}, {"br", 4}, {"mtm", 600}};
        if (!td.is_null()) a["td"] = td;
        return a;
    }

    double deviceMs = 0;
    std::shared_ptr<chart::FakeTournamentBackend> backend;
};
