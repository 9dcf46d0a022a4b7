/*
 * Turns one request into one answer by playing a single shot in a freshly built match. answerLine
 * parses the text, answer has readRequest check and convert the fields, and play sets up the game,
 * starts the turn, places the cue ball, calls the pocket, shoots and steps the clock until the
 * rules report the end. Failures come out as JSON with an "input" flag that tells a bad request
 * from a shot that could not be finished. play writes the process-wide seed and, for a moment, the
 * online match hooks, so two calls must not run at the same time.
 */
#include "ShotReferee.h"

#include <cmath>
#include <memory>
#include <optional>

#include "billiard/PoolGame.h"
#include "billiard/PoolGameInitParams.h"
#include "billiard/PoolShotReport.h"
#include "billiard/ShotParams.h"
#include "billiard/ctrl/PlayerController.h"
#include "billiard/multi/IMatchRoom.h"
#include "billiard/multi/OnlineMatchHooks.h"
#include "billiard/multi/PoolRulesRemote.h"
#include "billiard/multi/TurnData.h"
#include "billiard/multi/WorldSnapshot.h"
#include "billiard/world/PoolWorld.h"
#include "billiard/world/ball/Ball.h"
#include "data/local/FakeStorage.h"
#include "data/model/CueDataModel.h"
#include "data/model/PublicUserDataModel.h"
#include "global/Config.h"
#include "platform/anim/FrameClock.h"
#include "platform/json/JsonParse.h"
#include "utils/PseudoRandom.h"

using nlohmann::json;

namespace {

constexpr double FRAME = 1.0 / 60.0;
// Requests are flat records: the turn record's lists are the deepest part.
constexpr int MAX_REQUEST_DEPTH = 8;
constexpr std::size_t MAX_MOVIE = 64 * 1024;
constexpr int MAX_CUE_VALUE = 100;
constexpr double MAX_SEED = 2147483647;
// The turn starts a fraction of a second after its record; a few frames hold it.
constexpr int TURN_START_FRAMES = 4;
// A placement comes on the record's grid: up to half a grid step off the
// spot the shooter's phone found clear, in each axis.
constexpr double PLACEMENT_SLACK = 1.0 / WorldSnapshot::XY_RESOLUTION;

// Thrown when the request itself is at fault. It does not derive from std::exception, so answer()
// needs a handler of its own for it, the one that sets "input" to true.
struct InputError {
    std::string what;
};

// The room the referee's match believes it plays in: it never connects, and
// the referee's own rules (below) never send.
class NoRoom : public IMatchRoom {
public:
    bool isConnected() const override { return false; }
    bool timeSinceLastPingMoreThan(double) const override { return false; }
    void sendMessage(const MatchRoomMessage&) override {}
    HandlerId addAnyMessageHandler(Handler) override { return 0; }
    void removeMessageHandler(HandlerId) override {}
    void leaveCurrentRoom() override {}
};

// The room-driven rules without a room: turns come from the record handed
// in, and the shot's end is kept rather than sent.
class KeptRules : public PoolRulesRemote {
public:
    explicit KeptRules(PoolGame& game) : PoolRulesRemote(game, {}) {}
    void onShotEnd(const PoolShotReport& report) override {
        // Serialised at once: the match clears its report after this call.
        kept = json(report.toSerializable());
        PoolRulesRemote::onShotEnd(report);
        // Set last: play() stops stepping the clock on this flag, and by then the base rules have
        // handled the shot's end.
        ended = true;
    }
    json kept;
    bool ended = false;
};

// The match's online parts for the referee's match only; the hooks the
// process had before are back once the match is built.
class HooksForReferee {
public:
    // Saves the current hooks before replacing them; the destructor puts them back even when
    // initialize() throws. The lambda holds slot by reference, so the pointer handed in has to
    // outlive this object.
    explicit HooksForReferee(std::shared_ptr<KeptRules>& slot) : saved_(OnlineMatchHooks::makeParts), savedCtrl_(OnlineMatchHooks::makeRemoteController) {
        OnlineMatchHooks::makeParts = [&slot](PoolGame& game, const std::shared_ptr<MatchJoiner>&) {
            OnlineMatchHooks::Parts parts;
            slot = std::make_shared<KeptRules>(game);
            parts.rules = slot;
            return parts;
        };
        OnlineMatchHooks::makeRemoteController = nullptr;
    }
    ~HooksForReferee() {
        OnlineMatchHooks::makeParts = saved_;
        OnlineMatchHooks::makeRemoteController = savedCtrl_;
    }
    HooksForReferee(const HooksForReferee&) = delete;
    HooksForReferee& operator=(const HooksForReferee&) = delete;

private:
    decltype(OnlineMatchHooks::makeParts) saved_;
    decltype(OnlineMatchHooks::makeRemoteController) savedCtrl_;
};

// Returns null for an absent key, but a JSON null comes back as a pointer to it, which callers
// test for themselves. The pointer leads into o and is good only while o lives unchanged.
const json* field(const json& o, const char* key) {
    auto it = o.find(key);
    return it == o.end() ? nullptr : &*it;
}

// Goes by the JSON type, so 3 passes and 3.0 does not; both bounds are included.
bool isWhole(const json& v, double lo, double hi) {
    if (!v.is_number_integer() && !v.is_number_unsigned()) return false;
    const double d = v.get<double>();
    return d >= lo && d <= hi;
}

double wholeField(const json& o, const char* key, double lo, double hi) {
    const json* v = field(o, key);
    if (!v || !isWhole(*v, lo, hi)) throw InputError{std::string("\"") + key + "\" is missing or out of range"};
    return v->get<double>();
}

struct Request {
    double seed = 0;
    TurnData turn;
    std::optional<WorldSnapshot> world;
    std::optional<std::array<double, 2>> cue;  // grid steps
    int pocket = -1;
    ShotParams shot;
    std::array<std::array<std::uint32_t, 2>, 2> cues{};
};

// Throws InputError at the first field that fails. A null "world" or "cue" counts as absent, but a
// null "pocket" is refused, because wholeField wants a number whenever the key is there.
Request readRequest(const json& o) {
    if (!o.is_object()) throw InputError{"the request is not an object"};
    Request r;
    r.seed = wholeField(o, "seed", 0, MAX_SEED);
    const json* turn = field(o, "turn");
    if (!turn || !turn->is_object()) throw InputError{"\"turn\" is missing"};
    auto t = TurnData::fromObject(*turn);
    if (!t) throw InputError{"\"turn\" is not a turn record"};
    r.turn = *t;
    if (const json* w = field(o, "world"); w && !w->is_null()) {
        if (!w->is_object()) throw InputError{"\"world\" is not a snapshot"};
        r.world = WorldSnapshot::fromObject(*w);
        if (!r.world) throw InputError{"\"world\" is not a snapshot"};
    }
    if (const json* c = field(o, "cue"); c && !c->is_null()) {
        const double reach = WorldSnapshot::MAX_COORDINATE * WorldSnapshot::XY_RESOLUTION;
        if (!c->is_array() || c->size() != 2 || !isWhole((*c)[0], -reach, reach) || !isWhole((*c)[1], -reach, reach))
            throw InputError{"\"cue\" is not a position"};
        r.cue = std::array<double, 2>{(*c)[0].get<double>(), (*c)[1].get<double>()};
    }
    if (field(o, "pocket")) r.pocket = static_cast<int>(wholeField(o, "pocket", -1, 5));
    const json* movie = field(o, "movie");
    if (!movie || !movie->is_string() || movie->get_ref<const std::string&>().size() > MAX_MOVIE)
        throw InputError{"\"movie\" is missing"};
    auto shot = ShotParams::fromJson(movie->get<std::string>());
    if (!shot) throw InputError{"\"movie\" is not an aiming record"};
    // An angle of 0 is accepted, while a power of 0 is not.
    if (shot->angle < 0 || shot->power <= 0) throw InputError{"the aiming record holds no shot"};
    r.shot = *shot;
    const json* cues = field(o, "cues");
    if (!cues || !cues->is_array() || cues->size() != 2) throw InputError{"\"cues\" is missing"};
    for (std::size_t i = 0; i < 2; ++i) {
        const json& c = (*cues)[i];
        if (!c.is_array() || c.size() != 2 || !isWhole(c[0], 0, MAX_CUE_VALUE) || !isWhole(c[1], 0, MAX_CUE_VALUE))
            throw InputError{"\"cues\" holds a cue that is not [force, spin]"};
        r.cues[i] = {c[0].get<std::uint32_t>(), c[1].get<std::uint32_t>()};
    }
    return r;
}

// The shooter's placement holds when it lies inside the area the turn lets
// the cue ball go and clear of every ball in play (to within the grid).
bool placementHolds(const PoolGame& game, double x, double y) {
    const auto& b = game.dragger().bounds();
    const double slack = PLACEMENT_SLACK / 2;
    if (!(x >= b.left - slack && x <= b.right + slack && y >= b.top - slack && y <= b.bottom + slack)) return false;
    const Ball& cue = *game.cueBall;
    for (int i = 1; i < 16; ++i) {
        const Ball& o = game.ball(i);
        if (o.isInPocket) continue;
        // The radius shrinks by a whole grid step, so that a cue ball set touching another is not
        // refused because rounding moved them a little closer.
        if (o.isInRange(x, y, cue.radius() - PLACEMENT_SLACK)) return false;
    }
    return true;
}

json play(const Request& r) {
    // Set before the game object exists, so that its setup sees this request's seed and not the
    // last one's.
    PseudoRandom::HACK_SEED = r.seed;
    platform::FrameClock clock;
    auto config = std::make_shared<Config>(std::make_shared<FakeStorage>());
    for (std::size_t i = 0; i < 2; ++i) {
        auto cue = std::make_shared<CueDataModel>();
        // Ids 1 and 2 match the cueCrr numbers given to the players below, so cues[0] goes with
        // player 1.
        cue->id = static_cast<std::uint32_t>(i + 1);
        cue->force = r.cues[i][0];
        cue->spin = r.cues[i][1];
        config->standCues.push_back(cue);
    }
    PoolGameServices services;
    services.config = config;
    PoolGame game(services, clock);
    PoolGameInitParams params;
    params.matchRoom = std::make_shared<NoRoom>();
    params.unlockHonors = false;
    int cueId = 1;
    for (auto* p : {&params.player1, &params.player2}) {
        auto user = std::make_shared<PublicUserDataModel>();
        user->cueCrr = cueId++;
        (*p)->userData = user;
        (*p)->controlType = PoolGameInitParams::CONTROL_TYPE_LOCAL;
    }
    std::shared_ptr<KeptRules> rules;
    {
        // The inner block ends the hooks' life right after initialize(); rules is declared outside
        // it and keeps the KeptRules made there.
        HooksForReferee hooks(rules);
        game.initialize(params);
    }
    if (!rules) return {{"error", "the match has no rules"}, {"input", false}};
    game.startGame();
    // Comes after startGame(), so that the room's table is laid over the racked one; without a
    // "world" the rack stays.
    if (r.world && !game.updateFromSnapshot(r.world->toJson())) throw InputError{"\"world\" cannot be laid out"};
    // The shooter's phone spots at the turn start, sends the table on and holds it on the
    // snapshot's grid from then on (so does it after placing the cue ball by hand).
    auto toGrid = [&game] { game.updateFromSnapshot(WorldSnapshot::make(game).toJson()); };
    // Worked out before the turn starts, since the start can change whether the cue ball is in a
    // pocket. An empty list means nothing to spot; a missing list falls back on the cue ball.
    const bool spots = r.turn.ballsToSpot ? !r.turn.ballsToSpot->empty() : game.cueBall->isInPocket;
    rules->onMessage_TurnStart(r.turn);
    for (int i = 0; i < TURN_START_FRAMES && rules->turnStartPending(); ++i) clock.advanceTime(FRAME);
    if (rules->turnStartPending()) return {{"error", "the turn did not start"}, {"input", false}};
    if (spots) toGrid();

    bool placed = false;
    const TurnType& type = *r.turn.turnType;
    // On other kinds of turn a "cue" is ignored without an error, and "placed" stays false.
    if (r.cue && (type.isBreaking() || type.isInHand()) && game.dragger().isEnabled()) {
        // Turns grid steps into table units: at the 1/128 unit the header gives, 64 becomes 0.5.
        const double x = (*r.cue)[0] / WorldSnapshot::XY_RESOLUTION, y = (*r.cue)[1] / WorldSnapshot::XY_RESOLUTION;
        // Where the turn start put it is always a place it may stay.
        const bool unmoved = x == game.cueBall->x() && y == game.cueBall->y();
        // A refused placement does not end the shot: the ball stays where the turn start left it
        // and the answer says "placed": false.
        if (unmoved || placementHolds(game, x, y)) {
            game.cueBall->setPosition(x, y, false);
            toGrid();
            placed = true;
        }
    }
    // Has to come before the aiming check, which a match still waiting for its pocket would fail.
    // A pocket of -1 means none was called, an error only in this phase.
    if (game.phase().isPocketSelect()) {
        if (r.pocket < 0) throw InputError{"the turn needs a pocket called"};
        game.onPocketSelected(r.pocket);
    }
    if (!game.phase().isAiming()) return {{"error", "the turn cannot be aimed"}, {"input", false}};
    if (game.cueBall->isInPocket) throw InputError{"the cue ball is not on the table"};
    game.currentPlayer().ctrl().forcePlayShot(r.shot.angle, r.shot.power, r.shot.spin);
    if (!game.phase().isOngoingShot()) throw InputError{"the shot cannot be played"};
    int steps = 0;
    // KeptRules::onShotEnd sets ended while the clock is stepped. The limit of 3000 steps is 50
    // seconds of play at 60 frames a second, so the loop ends even for a shot that never settles.
    while (!rules->ended && steps < ShotReferee::MAX_STEPS) {
        clock.advanceTime(FRAME);
        ++steps;
    }
    if (!rules->ended) return {{"error", "the shot did not come to rest"}, {"input", false}};
    // steps counts the frames of the shot alone, not those spent waiting for the turn to start.
    return {{"report", rules->kept}, {"world", WorldSnapshot::make(game).toJson()}, {"placed", placed}, {"steps", steps}};
}

} // namespace

json ShotReferee::answer(const json& request) {
    json out;
    try {
        const Request r = readRequest(request);
        out = play(r);
    } catch (const InputError& e) {
        out = {{"error", e.what}, {"input", true}};
    } catch (const std::exception& e) {
        out = {{"error", std::string("the shot failed: ") + e.what()}, {"input", false}};
    }
    // Done after the handlers, so that errors carry the id too. The bounds are 2^53 - 1 either
    // way, the range in which a double holds each whole number exactly.
    if (request.is_object())
        if (const json* id = field(request, "id"); id && isWhole(*id, -9007199254740991.0, 9007199254740991.0))
            out["id"] = *id;
    return out;
}

std::string ShotReferee::tooLongAnswer() { return json{{"error", "the request is too long"}, {"input", true}}.dump(); }

// The length is checked first, so an oversized line costs no parsing. The two early answers carry
// no id, as there is no parsed request to take it from. dump() without an indent keeps the answer
// on one line, as the line protocol needs.
std::string ShotReferee::answerLine(std::string_view line) {
    if (line.size() > MAX_LINE) return tooLongAnswer();
    auto request = platform::parseJson(line, MAX_REQUEST_DEPTH);
    if (!request) return json{{"error", "the request is not JSON"}, {"input", true}}.dump();
    return answer(*request).dump();
}
