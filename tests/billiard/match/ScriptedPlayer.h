#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "MatchHarness.h"

// A player that takes a legal ball toward a pocket by the ghost-ball
// method, through the same touches and HUD posts a person makes, over the
// whole shot space, seeded: any pocket called, the cue ball in hand placed
// anywhere, power from a touch to full, and on most shots a spin set on the
// spin selector (on the others the selector is left alone, as a person who
// wants none leaves it).
class ScriptedPlayer {
public:
    explicit ScriptedPlayer(double seed) : seed_(seed) {}

    // The spin the player chose for its last shot (zero when it set none).
    platform::Vec2 chosenSpin;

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
        if (!breaking) {
            const double kind = next();
            if (kind < 0.15) power = 0.02 + 0.1 * next();  // a touch
            else if (kind > 0.85) power = 1;               // full
        }
        chosenSpin.set(0, 0);
        if (next() < 0.6) {
            // As the spin selector sets it on the controller of the turn,
            // and its overlay tells the match when it closes.
            chosenSpin.set(2 * next() - 1, 2 * next() - 1);
            m.game->currentPlayer().ctrl().setSpin(chosenSpin.x, chosenSpin.y);
            m.game->onSpinLocallySelected();
        }
        m.tapAim(tx, ty);
        m.shoot(power);
    }

private:
    double seed_;
    double draws_ = 0;
};

// What the table said about one shot, taken when it came to rest and before
// the rules judged it.
struct ShotFacts {
    int shooter = 0;
    bool firstShot = false;  // the opening break of the match
    bool tableOpen = true;
    bool playingForEight = false;
    int group = 0;  // the shooter's group: 1 solids, 2 stripes, 0 none
    int firstContact = -1;
    int rails = 0;
    bool cuePocketed = false, eightPocketed = false, objectPocketed = false, legalPocketed = false;
};

inline bool isSolid(int b) { return b >= 1 && b <= 7; }
inline bool isStripe(int b) { return b >= 9 && b <= 15; }

// The foul the shot's facts call for (-2 for none), worked out from the
// balls themselves.
inline int foulCalledFor(const ShotFacts& s) {
    if (s.cuePocketed) return Faul::POCKETED_CUE_BALL;
    if (s.firstShot) {
        if (s.firstContact < 0) return Faul::ILLEGAL_BREAK_NO_BALLS_HIT;
        if (!s.legalPocketed && s.rails < 3) return Faul::ILLEGAL_BREAK_NOT_ENOUGH_RAILING;
        return -2;
    }
    const int f = s.firstContact;
    if (f < 0) return Faul::NO_BALLS_HIT;
    if (s.tableOpen && f == 8) return Faul::FIRST_CONTACT_NOT_SOLID_OR_STRIPED;
    if (!s.tableOpen && s.playingForEight && f != 8) return Faul::FIRST_CONTACT_NOT_EIGHT_BALL;
    if (!s.tableOpen && !s.playingForEight && s.group == 1 && !isSolid(f)) return Faul::FIRST_CONTACT_NOT_SOLID;
    if (!s.tableOpen && !s.playingForEight && s.group == 2 && !isStripe(f)) return Faul::FIRST_CONTACT_NOT_STRIPED;
    if (!s.objectPocketed && s.rails == 0) return Faul::NO_RAILING_HIT;
    return -2;
}

// Watches one match and writes down every place where the rules, the world
// and the turn cycle part ways: the rules' ruling of each shot against the
// balls, the turn that follows it, the pocketed balls of the world against
// those of the rules, one turn start per shot, and the result.
class MatchWatch {
public:
    std::vector<std::string> faults;
    int turnStarts = 0;
    bool ended = false;

    explicit MatchWatch(MatchHarness& m) : m_(m) {
        m.game->addEventListener("onTurnStarted", [this](platform::Event&) { onTurnStarted(); });
        m.game->addEventListener("matchEnded", [this](platform::Event&) { onMatchEnded(); });
        m.game->callbacks.onShotEnded.add([this] { onShotEnded(); });
        atTurnStart_ = pocketedInWorld();
    }

    void fault(const std::string& what) {
        faults.push_back("turn " + std::to_string(m_.rules().turnNumber()) + ": " + what);
    }
    // The player who dropped the eight, -1 before.
    int eightShooter() const { return eightShooter_; }

private:
    std::vector<bool> pocketedInWorld() const {
        std::vector<bool> v;
        for (int i = 0; i < 16; ++i) v.push_back(m_.ball(i).isInPocket);
        return v;
    }
    void checkPocketsAgree(const char* when) {
        for (int i = 0; i < 16; ++i)
            if (m_.ball(i).isInPocket != m_.rules().isBallInPocket(i))
                fault(std::string(when) + ": ball " + std::to_string(i) + (m_.ball(i).isInPocket ? " pocketed" : " in play") +
                      " in the world, not for the rules");
    }

    void onShotEnded() {
        const auto& rules = m_.rules();
        const auto& report = m_.game->ongoingShotReport;
        ShotFacts s;
        s.shooter = rules.currentPlayerIndex();
        s.firstShot = rules.turnNumber() == 1;
        s.tableOpen = rules.isTableOpen();
        s.playingForEight = rules.turnRequiresPocketSelection();
        const auto g = rules.playerStats(s.shooter).groupType;
        s.group = !g ? 0 : *g == PoolRulesLocal::BallType::SOLIDS ? 1 : 2;
        s.firstContact = report.firstContact();
        s.rails = report.railingHitsAfterFirstContact();
        auto expected = atTurnStart_;
        for (int b : report.ballsPocketed()) {
            if (b < 0 || b > 15 || expected[static_cast<std::size_t>(b)]) {
                fault("the report pockets ball " + std::to_string(b) + " that was not in play");
                continue;
            }
            expected[static_cast<std::size_t>(b)] = true;
            if (b == 0) {
                s.cuePocketed = true;
                continue;
            }
            s.objectPocketed = true;
            if (b == 8) s.eightPocketed = true;
            // Legal to pocket: the eight when playing for it, any other object
            // ball on the open table, else the shooter's group.
            if (s.playingForEight ? b == 8 : s.tableOpen ? b != 8 : s.group == 1 ? isSolid(b) : isStripe(b))
                s.legalPocketed = true;
        }
        if (expected != pocketedInWorld()) fault("the report and the world differ on the balls pocketed by the shot");
        if (s.firstContact >= 0) anyContact_ = true;
        lastShot_ = s;
    }

    void onTurnStarted() {
        ++turnStarts;
        checkPocketsAgree("turn start");
        atTurnStart_ = pocketedInWorld();
        if (!lastShot_) return;
        const ShotFacts s = *lastShot_;
        lastShot_.reset();
        const int called = foulCalledFor(s), given = m_.foul();
        if (called != given)
            fault("the shot calls for foul " + std::to_string(called) + ", the rules gave " + std::to_string(given));
        if (s.eightPocketed && !s.firstShot) fault("the eight dropped after the break and the match goes on");
        const bool foul = given != -2;
        const int next = foul || !s.legalPocketed ? 1 - s.shooter : s.shooter;
        if (m_.rules().currentPlayerIndex() != next)
            fault(std::string(foul ? "after a foul" : s.legalPocketed ? "after a legal pot" : "after a miss") +
                  " player " + std::to_string(m_.rules().currentPlayerIndex()) + " is on turn");
        const TurnType& type = m_.game->rules->turnType();
        const TurnType& want = !anyContact_ ? TurnType::BREAKING : foul ? TurnType::IN_HAND : TurnType::NORMAL;
        if (&type != &want) fault(std::string("the turn is ") + type.toString() + " where " + want.toString() + " is due");
        if (foul && !m_.game->draggingAllowed()) fault("ball in hand without the cue ball to drag");
    }

    void onMatchEnded() {
        ended = true;
        checkPocketsAgree("match end");
        if (!lastShot_) {
            fault("the match ended without a shot to end it");
            return;
        }
        const ShotFacts s = *lastShot_;
        lastShot_.reset();
        if (!s.eightPocketed || s.firstShot) fault("the match ended without the eight dropping after the break");
        const bool legal = s.playingForEight && foulCalledFor(s) == -2;
        eightShooter_ = s.shooter;
        if (m_.rules().winnerIndex() != (legal ? s.shooter : 1 - s.shooter))
            fault(std::string(legal ? "a legal win" : "an illegal eight") + " went to player " +
                  std::to_string(m_.rules().winnerIndex()));
    }

    MatchHarness& m_;
    std::vector<bool> atTurnStart_;     // the world's pocketed balls when the turn began
    std::optional<ShotFacts> lastShot_;  // judged, waiting for what follows
    bool anyContact_ = false;            // a shot has touched a ball
    int eightShooter_ = -1;
};

// The turns of one match as the rules gave them, its result and whatever
// the watch found.
struct MatchRecord {
    std::vector<std::vector<int>> turns;  // number, player, turn type, foul code of the previous shot
    int winner = -1;
    int shots = 0;
    bool shooterWon = false;              // the rules gave the match to the player who dropped the eight
    std::array<int, Faul::COUNT> fouls{};  // rulings given, by code
    std::vector<std::string> faults;
    bool operator==(const MatchRecord&) const = default;
};

inline MatchRecord playScriptedMatch(double seed, int maxTurns = 300) {
    MatchHarness m(false, seed);
    ScriptedPlayer players[2] = {ScriptedPlayer(seed * 2 + 1), ScriptedPlayer(seed * 2 + 2)};
    MatchWatch watch(m);
    MatchRecord r;
    m.game->addEventListener("onTurnStarted", [&](platform::Event&) {
        r.turns.push_back({static_cast<int>(m.rules().turnNumber()), m.rules().currentPlayerIndex(),
                           m.game->rules->turnType().code(), m.foul()});
        if (m.foul() >= 0) ++r.fouls[static_cast<std::size_t>(m.foul())];
    });
    r.turns.push_back({1, 0, 2, -2});
    while (!m.phase().isGameOver() && r.shots < maxTurns) {
        const int startsBefore = watch.turnStarts;
        players[m.rules().currentPlayerIndex()].takeTurn(m);
        ++r.shots;
        if (m.settle(20000) < 0) {
            watch.fault("the table never came to rest");
            break;
        }
        const int starts = watch.turnStarts - startsBefore;
        if (starts != (watch.ended ? 0 : 1)) watch.fault(std::to_string(starts) + " turn starts for one shot");
    }
    m.frames(10);
    r.winner = m.rules().winnerIndex();
    r.shooterWon = r.winner >= 0 && r.winner == watch.eightShooter();
    r.faults = watch.faults;
    return r;
}
