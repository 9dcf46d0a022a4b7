#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "RefereeRoom.h"
#include "ShownTurn.h"
#include "billiard/PoolGame.h"
#include "billiard/PoolGameInitParams.h"
#include "billiard/match/MatchHarness.h"
#include "billiard/match/ScriptedPlayer.h"
#include "billiard/multi/MatchEndData.h"
#include "billiard/multi/OnlineMatch.h"
#include "billiard/multi/WorldSnapshot.h"
#include "billiard/world/PoolWorld.h"

// What a rejoin hands a match: the room's world, turn record, shot under way
// and turn time left.
struct Catchup {
    std::string world, turn, shot;
    double timeLeft = 0;
};

// One phone of an online match: a headless match on its own frame clock,
// talking through one seat of the in-process room, its own player scripted.
class OnlineClient {
public:
    static constexpr double FRAME = MatchHarness::FRAME;

    OnlineClient(RefereeRoom& room, int seat, double seed, const std::optional<Catchup>& catchup = std::nullopt)
        : seat(seat), player(seed * 2 + 1 + seat) {
        OnlineMatch::install();
        auto end = room.seats[static_cast<std::size_t>(seat)];
        harness = std::make_unique<MatchHarness>(false, seed, [&](PoolGameInitParams& p, PoolGameServices&) {
            p.matchRoom = end;
            p.unlockHonors = false;
            (seat == 0 ? p.player2 : p.player1)->controlType = PoolGameInitParams::CONTROL_TYPE_NETWORK;
            if (catchup) p.setCatchupData(catchup->world, catchup->turn, catchup->shot, catchup->timeLeft);
        });
        // Each turn start shows the room's record of that turn.
        RefereeRoom* r = &room;
        game().callbacks.onTurnStarted.add([this, r] {
            const std::string d = shownDiffers(shownTurn(game()), r->turns.back());
            if (!d.empty())
                r->problems.push_back("seat " + std::to_string(this->seat) + ", turn " +
                                      std::to_string(game().rules->turnNumber()) + ":" + d);
        });
    }

    PoolGame& game() const { return *harness->game; }
    void frame() { harness->clock.advanceTime(FRAME); }

    // The local player is on turn and has not yet played it.
    bool shouldAct() const {
        const PoolGame& g = game();
        if (!(g.phase().isAiming() || g.phase().isPocketSelect()) || !g.isLocalTurn()) return false;
        return g.rules->turnNumber() != actedTurn;
    }
    void act() {
        actedTurn = game().rules->turnNumber();
        player.takeTurn(*harness);
    }

    // Every ball: pocketed or not, position and speed, exactly.
    std::vector<double> digest() const {
        std::vector<double> d;
        for (int i = 0; i < 16; ++i) {
            const Ball& b = game().ball(i);
            d.push_back(b.isInPocket ? 1 : 0);
            d.push_back(b.x());
            d.push_back(b.y());
            d.push_back(b.velocity().x);
            d.push_back(b.velocity().y);
        }
        return d;
    }

    int seat;
    ScriptedPlayer player;
    std::unique_ptr<MatchHarness> harness;
    unsigned actedTurn = ~0u;
};

// One whole match between two scripted phones through the room.
struct OnlineMatchRun {
    struct Shot {
        int shooter = 0;
        int turnType = 0;
        bool playingForEight = false;
        std::vector<int> pocketed;
        bool digestsEqual = false;
        bool reportsEqual = false;
    };
    std::vector<Shot> shots;
    std::vector<nlohmann::json> turns;
    int winner = -1;
    std::array<int, 2> clientResults{-1, -1};  // 1 win, 0 loss, -1 no result
    std::vector<std::string> problems;
    bool over = false;
};

// Two phones and the room, moved on frame by frame. A phone can drop off
// and come back with what a rejoin hands over.
class OnlineDuel {
public:
    RefereeRoom room;
    std::array<std::unique_ptr<OnlineClient>, 2> clients;
    OnlineMatchRun run;
    double seed;
    int frames = 0;

    explicit OnlineDuel(double seed) : seed(seed) {
        for (int i = 0; i < 2; ++i) clients[static_cast<std::size_t>(i)] = std::make_unique<OnlineClient>(room, i, seed);
        room.onReports = [this](const std::array<std::optional<RefereeRoom::Report>, 2>& r) { onReports(r); };
        room.pump();
    }

    OnlineClient& client(int i) const { return *clients[static_cast<std::size_t>(i)]; }
    bool over() const {
        return room.phase == "over" && client(0).game().phase().isGameOver() && client(1).game().phase().isGameOver();
    }

    void step() {
        ++frames;
        room.clock.advanceTime(OnlineClient::FRAME);
        for (auto& c : clients) c->frame();
        room.pump();
        for (auto& c : clients)
            if (c->shouldAct() && c->harness->game->msgr) {
                c->act();
                room.pump();
            }
    }
    bool runToEnd(int maxFrames = 200000) {
        for (int f = 0; f < maxFrames && !over(); ++f) step();
        return over();
    }
    // Runs until `until` holds; false when it never did.
    bool runUntil(const std::function<bool()>& until, int maxFrames = 50000) {
        for (int f = 0; f < maxFrames; ++f) {
            if (until()) return true;
            if (over()) return false;
            step();
        }
        return false;
    }

    // The phone loses the room; it notices on its next frame.
    void drop(int seat) { room.seats[static_cast<std::size_t>(seat)]->connected = false; }
    // The phone comes back into the room with a new match built from what the
    // room holds now: its world, the turn record, the shot under way.
    void rejoin(int seat, double turnTimeLeft = 20) {
        Catchup c{room.world ? *room.world : "{}", room.turns.back().dump(), room.shotInProgress(), turnTimeLeft};
        room.seats[static_cast<std::size_t>(seat)] = std::make_shared<RoomEnd>(room, seat);
        auto fresh = std::make_unique<OnlineClient>(room, seat, seed, c);
        // The player keeps the script it had.
        fresh->player = clients[static_cast<std::size_t>(seat)]->player;
        fresh->actedTurn = clients[static_cast<std::size_t>(seat)]->actedTurn;
        clients[static_cast<std::size_t>(seat)] = std::move(fresh);
        room.pump();
    }

    OnlineMatchRun finish() {
        run.over = over();
        run.turns = room.turns;
        run.winner = room.winner;
        for (auto& c : clients)
            if (auto& r = c->game().matchEndParams)
                run.clientResults[static_cast<std::size_t>(c->seat)] = r->isWin ? 1 : 0;
        for (auto& p : room.problems) run.problems.push_back(p);
        return run;
    }

private:
    static bool holdsExactly(const PoolGame& g, const std::string& snapshot) {
        const auto w = WorldSnapshot::fromJson(snapshot);
        if (!w) return false;
        for (std::size_t i = 0; i < 16; ++i) {
            const Ball& b = g.ball(static_cast<int>(i));
            if (b.x() * WorldSnapshot::XY_RESOLUTION != w->bxy[2 * i] ||
                b.y() * WorldSnapshot::XY_RESOLUTION != w->bxy[2 * i + 1] || b.isInPocket != (w->bip[i] != 0))
                return false;
        }
        return true;
    }

    void onReports(const std::array<std::optional<RefereeRoom::Report>, 2>& r) {
        OnlineMatchRun::Shot s;
        s.shooter = room.rules.currentPlayerIndex();
        s.turnType = room.rules.turnType().code();
        s.playingForEight = room.rules.turnRequiresPocketSelection();
        s.digestsEqual = client(0).digest() == client(1).digest();
        s.reportsEqual = r[0] && r[1] && r[0]->report == r[1]->report && r[0]->snapshot == r[1]->snapshot;
        if (auto o = platform::parseJson(r[static_cast<std::size_t>(s.shooter)]->report))
            s.pocketed = (*o)["bpoc"].get<std::vector<int>>();
        if (!s.reportsEqual)
            run.problems.push_back("shot " + std::to_string(run.shots.size() + 1) + ": the phones differ: " +
                                   (r[0] ? r[0]->snapshot : "-") + " / " + (r[1] ? r[1]->snapshot : "-"));
        // The shot went with the spin its player chose, and no other.
        const auto& chose = client(s.shooter).player.chosenSpin;
        if (room.spinX != chose.x || room.spinY != chose.y)
            run.problems.push_back("shot " + std::to_string(run.shots.size() + 1) + ": played with spin " +
                                   std::to_string(room.spinX) + "," + std::to_string(room.spinY) + ", chosen " +
                                   std::to_string(chose.x) + "," + std::to_string(chose.y));
        // Each phone holds exactly the table it reported, on the record's grid.
        for (int i = 0; i < 2; ++i)
            if (r[static_cast<std::size_t>(i)] && !holdsExactly(client(i).game(), r[static_cast<std::size_t>(i)]->snapshot))
                run.problems.push_back("shot " + std::to_string(run.shots.size() + 1) + ": seat " + std::to_string(i) +
                                       " holds another table than it reported");
        run.shots.push_back(s);
    }
};

inline OnlineMatchRun playOnlineMatch(double seed, int maxFrames = 200000) {
    OnlineDuel duel(seed);
    duel.runToEnd(maxFrames);
    return duel.finish();
}
