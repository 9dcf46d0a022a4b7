/*
 * Turns the back end's answers into a linked list of bracket slots and a round state. `initialize`
 * sizes and links the slots once, then hands the same answer to `update`, which overwrites them in
 * place. The steps of `update` depend on their order: slot status is judged against the round
 * index, seats copy names from the participants read before them, and the stagger needs the
 * player's slot found in the bracket. `advanceTime` changes none of that data; it compares the
 * clock with it and reports a change of state.
 */
#include "ui/tournament/TournamentData.h"

#include <cmath>
#include <utility>

#include "Log.h"
#include "data/model/JsonReader.h"

namespace {
using json = nlohmann::json;

// An integer field: the value when present and a number, else the fallback.
std::int32_t intOr(const json& d, const char* key, std::int32_t fallback) {
    std::int32_t v = fallback;
    return JsonReader::read(d, key, v) ? v : fallback;
}

bool boolOr(const json& d, const char* key, bool fallback) {
    bool v = fallback;
    return JsonReader::read(d, key, v) ? v : fallback;
}

// Unix seconds: beyond 32 bits, so read as a number and cut to an integer.
bool readSeconds(const json& d, const char* key, std::int64_t& field) {
    // The limit lies just below 2^53, so whole numbers within it are exact in a double and the
    // cast cannot overflow. On failure the field keeps its earlier value.
    double v = 0;
    if (!JsonReader::read(d, key, v) || !std::isfinite(v) || std::fabs(v) > 9.0e15) return false;
    field = static_cast<std::int64_t>(v);
    return true;
}
}  // namespace

TournamentData::TournamentData(Now now) : now_(std::move(now)) {}

int TournamentData::countMatches(int round) const {
    // The guard also keeps the shift count from going negative. With 8 rounds, round 0 has 1 << 7
    // = 128 slots and round 7 has 1.
    if (round < 0 || round >= roundsTotal) return 0;
    return 1 << (roundsTotal - round - 1);
}

bool TournamentData::initialize(const json& data, std::int32_t id) {
    if (isBuilt()) return false;
    const json* td = JsonReader::list(data, "td");
    if (!td || td->empty()) {
        Log::e(ERROR_TD_MISSING);
        return false;
    }
    // Set before the loops because `countMatches` depends on it; it is also what makes `isBuilt`
    // true. The cap bounds the list at 255 slots.
    roundsTotal = static_cast<int>(std::min<std::size_t>(td->size(), MAX_ROUNDS));
    for (int r = 0; r < roundsTotal; ++r)
        for (int m = 0, n = countMatches(r); m < n; ++m) {
            // The append order, by round and then by index, is a rule: `applyBracket` pairs
            // records with slots by walking the list.
            PairData& slot = pairs.append();
            slot.roundIndex = r;
            slot.index = m;
            slot.destinationIsRightBadge = (m % 2) == 1;
        }
    // Destinations: the next round's slots follow this round's in the list.
    for (PairData* p = pairs.head(); p; p = p->next)
        if (p->roundIndex + 1 < roundsTotal) p->destination = getPair(p->roundIndex + 1, p->index / 2);
    // The id must be in place before `update`, which compares it with every seat to find the
    // player's slot.
    myID = id;
    update(data);
    return true;
}

void TournamentData::update(const json& data) {
    if (!data.is_object()) {
        Log::e("Tournament answer is not an object");
        return;
    }
    applyRound(data);
    applyParticipants(data);
    applyBracket(data);
    applyTiming(data);
    // Runs last because `applyBracket` may have moved the player. If the answer seats the player
    // nowhere, the last known slot still sets the stagger.
    roundStartTimeOffset = staggerOf(myMatchIndex);
}

void TournamentData::applyRound(const json& data) {
    std::int32_t cr = 0;
    // An answer without a readable `cr` means that the tournament is over. The start time and
    // matches left keep their last values.
    if (!JsonReader::hasValue(data, "cr") || !JsonReader::read(data, "cr", cr)) {
        isOver = true;
        currentRoundIndex = -1;
        return;
    }
    isOver = false;
    // `cr` counts from 1 and the index from 0, so `cr` 2 selects round index 1.
    currentRoundIndex = cr - 1;
    readSeconds(data, "nrt", currentRoundStartTime);
    JsonReader::read(data, "ml", currentRoundMatchesLeft);
}

void TournamentData::applyParticipants(const json& data) {
    const json* u = JsonReader::list(data, "u");
    if (!u) return;
    for (const auto& rec : *u) {
        if (!rec.is_object()) continue;
        std::int32_t id = 0;
        if (!JsonReader::read(rec, "id", id)) continue;
        UserData user;
        user.id = id;
        std::optional<std::string> name;
        JsonReader::read(rec, "u", name);
        user.username = name.value_or("");
        JsonReader::read(rec, "cp", user.cups);
        JsonReader::read(rec, "a", user.avatar);
        JsonReader::read(rec, "i", user.placement);
        // The whole record is replaced, so a field absent from the new one is not carried over
        // from the old. Players the answer leaves out stay in the map.
        usersData[id] = std::move(user);
    }
}

void TournamentData::applyBracket(const json& data) {
    const json* td = JsonReader::list(data, "td");
    if (!td || td->size() < static_cast<std::size_t>(ROUNDS)) {
        Log::e(ERROR_TD_MISSING);
        return;
    }
    // Slots in list order: round by round, index by index.
    PairData* first = pairs.head();
    for (int r = 0; r < roundsTotal; ++r) {
        const json& round = (*td)[static_cast<std::size_t>(r)];
        const int count = countMatches(r);
        if (!round.is_array()) {
            Log::ee("Tournament round $$ is not a list", r);
            // A malformed round still has to be stepped over slot by slot, or later rounds would
            // be written into the wrong slots.
            for (int m = 0; m < count && first; ++m) first = first->next;
            continue;
        }
        PairData* slot = first;
        if (round.size() > static_cast<std::size_t>(count))
            Log::ee("Tournament round $$ names $$ slots, which the bracket lacks; ignored", r,
                    round.size() - static_cast<std::size_t>(count));
        for (std::size_t m = 0; m < round.size() && m < static_cast<std::size_t>(count); ++m) {
            const json& rec = round[m];
            PairData* target = slot;
            // Advances before the record is checked, so a bad record costs only its own slot and
            // the next one still lines up.
            slot = slot ? slot->next : nullptr;
            if (!target) break;
            if (!rec.is_object()) {
                Log::ee("Tournament match record $$ of round $$ is not an object; ignored", m, r);
                continue;
            }
            const std::int32_t winner = intOr(rec, "w", -1);
            const std::int32_t lid = intOr(rec, "lid", -1);
            const std::int32_t rid = intOr(rec, "rid", -1);
            target->matchID = intOr(rec, "id", target->matchID);
            // A winner settles the status whatever the round. Without one, a slot beyond the
            // current round has not started. After the tournament the round index is -1, so any
            // slot still without a winner falls in that group.
            if (winner > -1) target->status = PairData::MATCH_STATUS_OVER;
            else if (target->roundIndex > currentRoundIndex) target->status = PairData::MATCH_STATUS_NOT_STARTED;
            else target->status = PairData::MATCH_STATUS_IN_PROGRESS;
            applySeat(target->u1, lid, boolOr(rec, "lo", false), winner);
            applySeat(target->u2, rid, boolOr(rec, "ro", false), winner);
            // Only a player's id names the player's slot (an empty or unset seat never does).
            if (myID > 0 && (lid == myID || rid == myID)) {
                // Rounds are scanned upwards, so the last hit stands: a player seated in rounds 0,
                // 1 and 2 ends up with round 2.
                myRoundIndex = r;
                myMatchIndex = static_cast<int>(m);
            }
        }
        // Moves by the bracket's count, not by the records read, since a round may list fewer
        // records than it has slots.
        for (int m = 0; m < count && first; ++m) first = first->next;
    }
}

// The id tells the kind of seat: negative is not yet filled, 0 is empty for good, and a positive
// id is a player. An empty seat loses once its match is decided, while an unfilled one is never
// marked as lost.
void TournamentData::applySeat(UserBadgeData& seat, std::int32_t id, bool offline, std::int32_t winner) {
    const bool decided = winner > -1;
    seat.userID = id;
    seat.isUnset = id < 0;
    seat.isInvalid = id == 0;
    if (seat.isUnset || seat.isInvalid) {
        seat.avatarID = -1;
        seat.username = "-";
        seat.cups = 0;
        seat.hasWon = false;
        seat.wasOffline = false;
        seat.isMe = false;
        seat.hasLost = seat.isInvalid && decided;
        return;
    }
    seat.isMe = id == myID;
    // The offline flag counts only once the match has a winner.
    seat.wasOffline = offline && decided;
    seat.hasWon = decided && winner == id;
    seat.hasLost = decided && winner != id;
    if (auto it = usersData.find(id); it != usersData.end()) {
        seat.avatarID = it->second.avatar;
        seat.username = it->second.username;
        seat.cups = it->second.cups;
        seat.placement = it->second.placement;
    }
}

void TournamentData::applyTiming(const json& data) {
    // `wot` stands for the whole timing group; without it all four values stay as they were.
    if (!JsonReader::hasValue(data, "wot")) return;
    JsonReader::require(data, "bd", breakDuration);
    std::int32_t br = 0;
    JsonReader::require(data, "br", br);
    breakRoundIndex = br - 1;
    JsonReader::require(data, "wot", waitingForOpponentTime);
    JsonReader::require(data, "mtm", maxPlayerTimeForMatch);
}

double TournamentData::staggerOf(int matchIndex) {
    if (matchIndex < 0) return 0;
    // Index 0 gives -8, 16 gives 0, 31 gives 7.5, and 32 wraps back to -8. As the offset is
    // subtracted from the time left, a negative one delays the start.
    return 0.5 * (matchIndex % 32) - 8.0;
}

double TournamentData::currentRoundStartTimeLeft() const {
    const double now = now_ ? now_() : 0.0;
    return static_cast<double>(currentRoundStartTime) - now - roundStartTimeOffset;
}

double TournamentData::currentRoundDeadlineTimeLeft() const {
    // Adding the offset cancels the one already subtracted. With 10 s to the round, an offset of
    // -8 and a wait of 60, the start is 18 s away and the deadline 18 + 60 - 8 = 70.
    return currentRoundStartTimeLeft() + waitingForOpponentTime + roundStartTimeOffset;
}

double TournamentData::breakTimeLeft() const { return currentRoundStartTimeLeft() - 30.0; }

// The first matching test wins, so their order is the priority.
TournamentState TournamentData::determineState() const {
    if (isOver) return TournamentState::POST_TOURNAMENT;
    const double startLeft = currentRoundStartTimeLeft();
    if (currentRoundNumber() == 1 && startLeft > 300) return TournamentState::PRE_TOURNAMENT;
    // The last 30 s before the start fall through to PRE_ROUND_START.
    if (currentRoundIndex == breakRoundIndex && startLeft - 30.0 > 0) return TournamentState::BREAKTIME;
    // Relies on `advanceTime` having stored the last state in `statePrev`. Once the deadline wait
    // has begun, a positive start time does not lead back to PRE_ROUND_START.
    if (startLeft > 0 && !(statePrev == TournamentState::PRE_ROUND_DEADLINE)) return TournamentState::PRE_ROUND_START;
    if (currentRoundDeadlineTimeLeft() > 0) return TournamentState::PRE_ROUND_DEADLINE;
    if (currentRoundMatchesLeft > 0) return TournamentState::ROUND_IN_PROGRESS;
    return TournamentState::INVALID;
}

void TournamentData::advanceTime(double seconds) {
    (void)seconds;
    statePrev = state;
    state = determineState();
    if (!(state == statePrev) && callback_OnStateChange) {
        // Calling a copy keeps the running function alive if the handler replaces or clears the
        // callback.
        auto cb = callback_OnStateChange;
        cb(state);
    }
}

PairData* TournamentData::getPair(int round, int index) const {
    for (PairData* p = pairs.head(); p; p = p->next)
        if (p->roundIndex == round && p->index == index) return p;
    return nullptr;
}

PairData* TournamentData::getPairByMatchID(std::int32_t matchId) const {
    // A slot with status 0 is passed over even if its match id fits.
    for (PairData* p = pairs.head(); p; p = p->next)
        if (p->status != 0 && p->matchID == matchId) return p;
    return nullptr;
}
