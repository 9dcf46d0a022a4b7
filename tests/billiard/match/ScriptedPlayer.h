#pragma once
#include <vector>

#include "MatchHarness.h"

// A player that takes a legal ball toward a pocket by the ghost-ball
// method, with seeded power and cue-ball placements, through the same
// touches and HUD posts a person makes.
class ScriptedPlayer {
public:
    explicit ScriptedPlayer(double seed) : seed_(seed) {}

    double next() { return PseudoRandom::makeNormal(seed_ * 7919 + ++draws_); }

    void takeTurn(MatchHarness& m) {
        if (m.phase().isPocketSelect()) m.game->onPocketSelected(static_cast<int>(next() * 6) % 6);
        m.frames(1);
        const bool breaking = m.game->rules->turnType().isBreaking();
        if (m.game->draggingAllowed() && !breaking) {
            m.dragCueBall(-4 + 8 * next(), -2 + 4 * next());
        }
        const auto cue = m.ball(0).position();
        std::vector<int> legal;
        for (int i = 1; i < 16; ++i)
            if (!m.ball(i).isInPocket && m.game->rules->isBallLegalTarget(i)) legal.push_back(i);
        double tx = cue.x + 1, ty = cue.y, power = 0.3 + 0.6 * next();
        if (breaking) {
            tx = m.ball(1).x();
            ty = m.ball(1).y() + (next() - 0.5) * 0.1;
            power = 0.75 + 0.25 * next();
        } else if (!legal.empty()) {
            const Ball& t = m.ball(legal[static_cast<std::size_t>(next() * legal.size()) % legal.size()]);
            const auto& pockets = m.game->world->table().pockets();
            const Pocket& p = *pockets[static_cast<std::size_t>(next() * 6) % 6];
            platform::Vec2 d(p.x() - t.x(), p.y() - t.y());
            d.setMagnitude(2 * t.radius());
            tx = t.x() - d.x;
            ty = t.y() - d.y;
        }
        // A tap exactly on the cue ball would not point anywhere.
        if (std::abs(tx - cue.x) < 1e-6 && std::abs(ty - cue.y) < 1e-6) tx += 1;
        m.tapAim(tx, ty);
        m.shoot(power);
    }

private:
    double seed_;
    double draws_ = 0;
};

// The turns of one match as the rules gave them, and its winner.
struct MatchRecord {
    std::vector<std::vector<int>> turns;  // number, player, turn type, foul code of the previous shot
    int winner = -1;
    int shots = 0;
    bool operator==(const MatchRecord&) const = default;
};

inline MatchRecord playScriptedMatch(double seed, int maxTurns = 300) {
    MatchHarness m(false, seed);
    ScriptedPlayer players[2] = {ScriptedPlayer(seed * 2 + 1), ScriptedPlayer(seed * 2 + 2)};
    MatchRecord r;
    m.game->addEventListener("onTurnStarted", [&](platform::Event&) {
        r.turns.push_back({static_cast<int>(m.rules().turnNumber()), m.rules().currentPlayerIndex(),
                           m.game->rules->turnType().code(), m.foul()});
    });
    r.turns.push_back({1, 0, 2, -2});
    while (!m.phase().isGameOver() && r.shots < maxTurns) {
        players[m.rules().currentPlayerIndex()].takeTurn(m);
        ++r.shots;
        if (m.settle(20000) < 0) break;
    }
    m.frames(10);
    r.winner = m.rules().winnerIndex();
    return r;
}
