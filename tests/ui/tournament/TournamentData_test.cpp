/*
 * Checks TournamentData by feeding it JSON answers and reading back its public state. bracket()
 * builds the rounds, answer() wraps them with the round number, start time and matches left, and
 * Model supplies a clock that a test moves by hand. A test calls initialize once to build the
 * slots, then update to apply later answers, and advanceTime to have the state worked out anew
 * from the clock. The cases cover the links between slots, malformed answers, the seat flags, the
 * start offset per slot and the choice of state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Log.h"
#include "ui/tournament/TournamentData.h"

namespace {
using json = nlohmann::json;

// Lies outside the ids 1..256 that bracket() hands out, so the player is seated only where a test
// puts them.
constexpr std::int32_t ME = 500;
constexpr double NRT = 1'800'000'000;

// A whole bracket of 8 rounds: round 0 seats players 1..256 in order (ME in
// the given slot's left seat), later rounds wait for their winners.
json bracket(int mySlot = -1) {
    // Ids are 1000 + round * 200 + index. A round has at most 128 matches, so the stride of 200
    // keeps them unique: round 0 ends at 1127, round 1 begins at 1200, and round 3 index 5 is
    // 1605.
    json td = json::array();
    for (int r = 0; r < 8; ++r) {
        json round = json::array();
        // The rounds hold 128, 64, 32, 16, 8, 4, 2 and 1 matches, 255 in total, which is the pair
        // count the tests expect.
        for (int m = 0; m < (128 >> r); ++m) {
            json rec = {{"id", 1000 + r * 200 + m}, {"lid", -1}, {"rid", -1}, {"lo", false}, {"ro", false}, {"w", -1}};
            if (r == 0) {
                // ME replaces the player who would sit there: with mySlot 3 the seats are 500 and
                // 8, and player 7 is missing. The default of -1 matches no index, so ME is then in
                // no seat.
                rec["lid"] = m == mySlot ? ME : 2 * m + 1;
                rec["rid"] = 2 * m + 2;
            }
            round.push_back(rec);
        }
        td.push_back(round);
    }
    return td;
}

json answer(int cr, double nrt, int ml, json td) {
    json a = {{"t", nrt}, {"cr", cr}, {"nrt", nrt}, {"ml", ml}};
    // A null td leaves the key out altogether instead of sending a null value.
    if (!td.is_null()) a["td"] = std::move(td);
    return a;
}

// The clock lambda captures this, so a Model has to stay where it was built: a copy would go on
// reading the first object's now. The field now comes before data so that it is set before data is
// constructed.
struct Model {
    double now = NRT - 1000;
    TournamentData data{[this] { return now; }};
};

TEST(TournamentDataBracket, SlotsFeedTheirDestinations) {
    Model m;
    ASSERT_TRUE(m.data.initialize(answer(1, NRT, 128, bracket()), ME));
    EXPECT_EQ(m.data.countRounds(), 8);
    EXPECT_EQ(m.data.pairs.size(), 255u);
    EXPECT_EQ(m.data.pairs.head(), m.data.getPair(0, 0));
    EXPECT_EQ(m.data.pairs.tail(), m.data.getPair(7, 0));
    // The ninth entry is for round 8, one past the final, where the count has to be 0 and not an
    // out-of-range read.
    const std::vector<int> counts{128, 64, 32, 16, 8, 4, 2, 1, 0};
    for (int r = 0; r < 9; ++r) EXPECT_EQ(m.data.countMatches(r), counts[static_cast<std::size_t>(r)]) << r;
    EXPECT_EQ(m.data.countMatches(-1), 0);

    struct Feed {
        int round, index, toRound, toIndex;
        bool right;
    };
    // Match i of a round feeds match i / 2 of the next one, into the right seat when i is odd.
    // Round 3 index 5 therefore goes to round 4 index 2, right seat, and round 5 index 2 goes to
    // round 6 index 1, left seat.
    for (const Feed& f : std::vector<Feed>{{0, 0, 1, 0, false}, {0, 1, 1, 0, true}, {0, 2, 1, 1, false},
                                           {0, 127, 1, 63, true}, {3, 5, 4, 2, true}, {5, 2, 6, 1, false},
                                           {6, 0, 7, 0, false}, {6, 1, 7, 0, true}}) {
        const PairData* p = m.data.getPair(f.round, f.index);
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->destination, m.data.getPair(f.toRound, f.toIndex)) << f.round << ":" << f.index;
        EXPECT_EQ(p->destinationIsRightBadge, f.right) << f.round << ":" << f.index;
    }
    EXPECT_EQ(m.data.getPair(7, 0)->destination, nullptr);
    // The list runs round by round, index by index, linked both ways.
    int n = 0;
    for (const PairData* p = m.data.pairs.head(); p; p = p->next, ++n) {
        if (p->next) {
            EXPECT_EQ(p->next->prev, p);
            EXPECT_TRUE(p->next->roundIndex > p->roundIndex ||
                        (p->next->roundIndex == p->roundIndex && p->next->index == p->index + 1));
        }
    }
    EXPECT_EQ(n, 255);
    EXPECT_EQ(m.data.getPair(8, 0), nullptr);
    EXPECT_EQ(m.data.getPair(0, 128), nullptr);
    EXPECT_EQ(m.data.getPairByMatchID(1000 + 3 * 200 + 5), m.data.getPair(3, 5));
    EXPECT_EQ(m.data.getPairByMatchID(7), nullptr);
    // Built once.
    EXPECT_FALSE(m.data.initialize(answer(1, NRT, 128, bracket()), ME));
}

TEST(TournamentDataBracket, StatusAndLatestSlotFollowTheAnswers) {
    Model m;
    json td = bracket(3);
    ASSERT_TRUE(m.data.initialize(answer(1, NRT, 128, td), ME));
    EXPECT_EQ(m.data.myRoundIndex, 0);
    EXPECT_EQ(m.data.myMatchIndex, 3);
    // With round 1 current, an undecided match of the first round is in progress, while the second
    // round has not started. Round numbers in the answers count from 1 and roundIndex from 0.
    EXPECT_EQ(m.data.getPair(0, 0)->status, PairData::MATCH_STATUS_IN_PROGRESS);
    EXPECT_EQ(m.data.getPair(1, 0)->status, PairData::MATCH_STATUS_NOT_STARTED);
    // ME wins round 0 and round 1: the latest slot is the highest round's.
    td[0][3]["w"] = ME;
    td[1][1] = {{"id", 1201}, {"lid", 5}, {"rid", ME}, {"lo", false}, {"ro", false}, {"w", ME}};
    td[2][0] = {{"id", 1400}, {"lid", ME}, {"rid", -1}, {"lo", false}, {"ro", false}, {"w", -1}};
    m.data.update(answer(3, NRT + 600, 10, td));
    EXPECT_EQ(m.data.getPair(0, 3)->status, PairData::MATCH_STATUS_OVER);
    EXPECT_TRUE(m.data.getPair(0, 3)->isOver());
    EXPECT_EQ(m.data.myRoundIndex, 2);
    EXPECT_EQ(m.data.myMatchIndex, 0);
    // The right seat is still -1 here, so a match of the current round counts as in progress
    // before its opponent is known. Whether both seats are filled is a separate question for
    // areBothPlayersValid.
    EXPECT_EQ(m.data.getPair(2, 0)->status, PairData::MATCH_STATUS_IN_PROGRESS);
    EXPECT_FALSE(m.data.getPair(2, 0)->areBothPlayersValid());
    EXPECT_TRUE(m.data.getPair(1, 1)->areBothPlayersValid());
    // An account without an id is in no slot, even where seats are empty.
    Model anonymous;
    json empty = bracket();
    // Seat id 0 equals the player id 0 passed below, so a bare comparison of ids would find a
    // slot. The expected -10 is the index of a player who has none.
    empty[0][5]["lid"] = 0;
    ASSERT_TRUE(anonymous.data.initialize(answer(1, NRT, 128, empty), 0));
    EXPECT_EQ(anonymous.data.myMatchIndex, -10);
    EXPECT_EQ(anonymous.data.roundStartTimeOffset, 0);
    // A later bracket without the player leaves its slot as it was.
    m.data.update(answer(3, NRT + 600, 10, bracket()));
    EXPECT_EQ(m.data.myRoundIndex, 2);
    EXPECT_EQ(m.data.myMatchIndex, 0);
}

TEST(TournamentDataBracket, AMatchRecordForASlotTheBracketLacksIsIgnoredAndLogged) {
    Model m;
    ASSERT_TRUE(m.data.initialize(answer(1, NRT, 128, bracket()), ME));
    std::vector<std::string> lines;
    // The sink keeps a reference to the local lines, so it has to be reset before the test
    // returns. No ASSERT stands between the two setSink calls, since a failing one would return
    // early and leave the reference dangling.
    Log::setSink([&](const std::string& l) { lines.push_back(l); });
    json td = bracket();
    // Round 0 with one record too many, round 7 with two: the extra records
    // name slots that do not exist; they must not reach the next round's slots.
    td[0].push_back({{"id", 9999}, {"lid", 77}, {"rid", 78}, {"lo", false}, {"ro", false}, {"w", 77}});
    td[7].push_back({{"id", 9998}, {"lid", 79}, {"rid", 80}, {"lo", false}, {"ro", false}, {"w", 79}});
    td[7].push_back(42);
    m.data.update(answer(1, NRT, 128, td));
    Log::setSink(nullptr);
    // In a list laid out round by round, index 128 of round 0 would land on the first slot of
    // round 1. Its untouched seat and its id 1200 show that the surplus record did not spill over.
    EXPECT_EQ(m.data.getPair(1, 0)->u1.userID, -1);
    EXPECT_EQ(m.data.getPair(1, 0)->matchID, 1200);
    EXPECT_EQ(m.data.getPair(7, 0)->u1.userID, -1);
    EXPECT_EQ(m.data.getPairByMatchID(9999), nullptr);
    EXPECT_EQ(m.data.getPair(0, 127)->matchID, 1127);
    // One line a round that names too many.
    int logged = 0;
    for (const auto& l : lines) logged += l.find("lacks") != std::string::npos;
    // Round 0 has one surplus record and round 7 has two, one of them not even an object, yet each
    // round logs a single line.
    EXPECT_EQ(logged, 2);
}

TEST(TournamentDataBracket, ABracketOfTooFewRoundsChangesNoSlotButTheRoundApplies) {
    Model m;
    ASSERT_TRUE(m.data.initialize(answer(1, NRT, 128, bracket()), ME));
    json td = bracket();
    // This winner would turn the first match to over if the bracket were applied. The last round
    // is then erased, leaving seven, so the whole td is refused and the match has to stay in
    // progress.
    td[0][0]["w"] = 1;
    td.erase(td.size() - 1);
    std::vector<std::string> lines;
    Log::setSink([&](const std::string& l) { lines.push_back(l); });
    m.data.update(answer(2, NRT + 300, 20, td));
    // Here td is a string, not an array. The round number and the matches left still apply, so the
    // count goes from 20 to 3, and the same error is logged a second time.
    m.data.update({{"t", NRT}, {"cr", 2}, {"nrt", NRT}, {"ml", 3}, {"td", "not a list"}});
    Log::setSink(nullptr);
    EXPECT_EQ(m.data.getPair(0, 0)->status, PairData::MATCH_STATUS_IN_PROGRESS);
    EXPECT_EQ(m.data.currentRoundNumber(), 2);
    EXPECT_EQ(m.data.currentRoundMatchesLeft, 3);
    int logged = 0;
    for (const auto& l : lines) logged += l.find(TournamentData::ERROR_TD_MISSING) != std::string::npos;
    EXPECT_EQ(logged, 2);
}

TEST(TournamentDataBracket, HostileAnswersBuildNothingOrStayInBounds) {
    Log::setSink([](const std::string&) {});
    // Answers with no td, an empty one, one of the wrong kind, one with a single empty round, and
    // answers that are not objects at all. A refused initialize must leave no pairs, and update
    // and advanceTime have to cope afterwards in either case.
    for (const json& a : {json::parse(R"({"t":1})"), json::parse(R"({"td":[]})"), json::parse(R"({"td":{}})"),
                          json::parse(R"({"td":[[]]})"), json::array(), json(nullptr)}) {
        Model m;
        if (m.data.initialize(a, ME)) {
            EXPECT_LE(m.data.pairs.size(), 255u) << a.dump();
        } else {
            EXPECT_EQ(m.data.pairs.size(), 0u) << a.dump();
        }
        m.data.update(a);
        m.data.advanceTime(0.05);
    }
    // A bracket of more rounds than the format builds only the format's.
    Model big;
    json td = bracket();
    for (int i = 0; i < 40; ++i) td.push_back(json::array());
    ASSERT_TRUE(big.data.initialize(answer(1, NRT, 1, td), ME));
    EXPECT_EQ(big.data.countRounds(), TournamentData::MAX_ROUNDS);
    // Wrong kinds read as absent.
    json bad = answer(1, NRT, 1, bracket());
    // The seat id true reads as unset, and the winner "1" is a string, so the match stays
    // undecided. The user list likewise mixes in a bare number and a record whose name is a
    // number.
    bad["td"][0][0] = {{"id", "x"}, {"lid", true}, {"rid", json::array()}, {"w", "1"}};
    bad["u"] = json::array({42, {{"id", 2}, {"u", 5}}});
    big.data.update(bad);
    EXPECT_EQ(big.data.getPair(0, 0)->status, PairData::MATCH_STATUS_IN_PROGRESS);
    EXPECT_TRUE(big.data.getPair(0, 0)->u1.isUnset);
    Log::setSink(nullptr);
}

// The id, offline and winner fields are the input for the left seat; the remaining flags and
// username are what that seat should show.
struct SeatCase {
    const char* name;
    std::int32_t id;
    bool offline;
    std::int32_t winner;
    bool unset, invalid, isMe, won, lost, wasOffline;
    const char* username;
};

class TournamentDataSeats : public ::testing::TestWithParam<SeatCase> {};

TEST_P(TournamentDataSeats, SeatRule) {
    const auto& c = GetParam();
    Model m;
    json td = bracket();
    // The right seat is player 2 in each case, so a winner of 2 means that the tested seat lost to
    // its opponent.
    td[0][0] = {{"id", 1}, {"lid", c.id}, {"rid", 2}, {"lo", c.offline}, {"ro", false}, {"w", c.winner}};
    json a = answer(1, NRT, 128, td);
    // Only player 7 and ME have user records. The case with id 8 relies on that: its seat is
    // filled but its username stays empty.
    a["u"] = json::array({{{"id", 7}, {"u", "seven"}, {"cp", 70}, {"a", 3}, {"i", 9}},
                          {{"id", ME}, {"u", "me"}, {"cp", 1}, {"a", 2}, {"i", 1}}});
    ASSERT_TRUE(m.data.initialize(a, ME));
    const UserBadgeData& s = m.data.getPair(0, 0)->u1;
    EXPECT_EQ(s.userID, c.id);
    EXPECT_EQ(s.isUnset, c.unset);
    EXPECT_EQ(s.isInvalid, c.invalid);
    EXPECT_EQ(s.isMe, c.isMe);
    EXPECT_EQ(s.hasWon, c.won);
    EXPECT_EQ(s.hasLost, c.lost);
    EXPECT_EQ(s.wasOffline, c.wasOffline);
    EXPECT_EQ(s.username, c.username);
}

// An unset seat (-1) neither wins nor loses, even when the winner is also -1. An empty seat (0)
// loses once the match is decided. A real player loses to any other winner, even 99, who sits in
// neither seat. The offline flag counts only for a real player in a decided match.
INSTANTIATE_TEST_SUITE_P(
    Seats, TournamentDataSeats,
    ::testing::Values(SeatCase{"UnsetUndecided", -1, false, -1, true, false, false, false, false, false, "-"},
                      SeatCase{"UnsetDecided", -1, true, 2, true, false, false, false, false, false, "-"},
                      SeatCase{"EmptyUndecided", 0, false, -1, false, true, false, false, false, false, "-"},
                      SeatCase{"EmptyDecided", 0, true, 2, false, true, false, false, true, false, "-"},
                      SeatCase{"PlayerWon", 7, false, 7, false, false, false, true, false, false, "seven"},
                      SeatCase{"PlayerLostOffline", 7, true, 2, false, false, false, false, true, true, "seven"},
                      SeatCase{"OfflineCountsOnlyWhenDecided", 7, true, -1, false, false, false, false, false, false,
                               "seven"},
                      SeatCase{"WinnerNeitherSeat", 7, false, 99, false, false, false, false, true, false, "seven"},
                      SeatCase{"Me", ME, false, -1, false, false, true, false, false, false, "me"},
                      SeatCase{"NoRecordKeepsNothingNew", 8, false, -1, false, false, false, false, false, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TournamentDataStagger, ByLatestSlotIndex) {
    struct Row {
        int slot;
        double offset;
    };
    // The offsets fit (slot % 32) * 0.5 - 8: slot 1 gives -7.5, slot 16 gives 0, slot 32 wraps to
    // -8 and slot 127 gives 31 * 0.5 - 8 = 7.5.
    for (const Row& r : std::vector<Row>{{0, -8.0}, {1, -7.5}, {16, 0.0}, {31, 7.5}, {32, -8.0}, {63, 7.5}, {127, 7.5}}) {
        Model m;
        ASSERT_TRUE(m.data.initialize(answer(1, NRT, 128, bracket(r.slot)), ME));
        EXPECT_DOUBLE_EQ(m.data.roundStartTimeOffset, r.offset) << r.slot;
        EXPECT_DOUBLE_EQ(TournamentData::staggerOf(r.slot), r.offset);
    }
    Model none;
    ASSERT_TRUE(none.data.initialize(answer(1, NRT, 128, bracket()), ME));
    EXPECT_EQ(none.data.roundStartTimeOffset, 0);
    // The no-slot index needs its own case, because the same arithmetic would give -13 for -10.
    EXPECT_EQ(TournamentData::staggerOf(-10), 0);
}

TEST(TournamentDataStagger, SlotZeroStartsEightSecondsLateWithAnUnstaggeredDeadline) {
    Model m;
    json a = answer(2, NRT, 10, bracket(0));
    a["wot"] = 60;
    a["bd"] = 300;
    a["br"] = 5;
    a["mtm"] = 900;
    ASSERT_TRUE(m.data.initialize(a, ME));
    std::vector<std::pair<double, TournamentState>> changes;
    // Set after initialize, so only changes made by advanceTime are recorded, each with its time
    // relative to NRT.
    m.data.callback_OnStateChange = [&](TournamentState s) { changes.emplace_back(m.now - NRT, s); };
    m.now = NRT + 5;
    // The offset of slot 0 is -8 and is subtracted from the clock's view of the start, so at NRT +
    // 5 the start is 8 - 5 = 3 s away. The deadline ignores the offset: 60 - 5 = 55. The break
    // ends 30 s before the player's own start, hence 3 - 30 = -27.
    EXPECT_DOUBLE_EQ(m.data.currentRoundStartTimeLeft(), 3);
    EXPECT_DOUBLE_EQ(m.data.currentRoundDeadlineTimeLeft(), 55);
    EXPECT_DOUBLE_EQ(m.data.breakTimeLeft(), -27);
    // Steps of 0.05 s run through both the start at 8 s and the deadline at 60 s. The tolerance of
    // 0.06 below allows for a change being noticed one step late.
    for (m.now = NRT - 20; m.now < NRT + 70; m.now += 0.05) m.data.advanceTime(0.05);
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].second, TournamentState::PRE_ROUND_START);
    EXPECT_EQ(changes[1].second, TournamentState::PRE_ROUND_DEADLINE);
    EXPECT_NEAR(changes[1].first, 8, 0.06);
    EXPECT_EQ(changes[2].second, TournamentState::ROUND_IN_PROGRESS);
    EXPECT_NEAR(changes[2].first, 60, 0.06);
    EXPECT_EQ(m.data.maxPlayerTimeForMatch, 900);
    // The answer's br counts rounds from 1, so 5 becomes index 4.
    EXPECT_EQ(m.data.breakRoundIndex, 4);
}

// (round, start left, deadline left, matches left, previous state, break
// before round, over) -> state. The player has no slot: no stagger.
struct StateCase {
    const char* name;
    int cr;
    double startLeft;
    double deadlineLeft;
    int ml;
    TournamentState prev;
    int br;  // 0: no timing received
    bool over;
    TournamentState expected;
};

class TournamentDataStates : public ::testing::TestWithParam<StateCase> {};

TEST_P(TournamentDataStates, DeterminedInOrder) {
    const auto& c = GetParam();
    Model m;
    // The clock is placed relative to the fixed start: a startLeft of 31 sets it 31 s before NRT,
    // and -1 sets it one second after.
    m.now = NRT - c.startLeft;
    json a = answer(c.cr, NRT, c.ml, bracket());
    if (c.br > 0) {
        // The waiting time is the gap between start and deadline, 361 - 301 = 60 in the
        // first-round case. It is negative, -101, where the deadline has passed although the start
        // is still 100 s away.
        a["wot"] = c.deadlineLeft - c.startLeft;
        a["br"] = c.br;
        a["bd"] = 120;
        a["mtm"] = 600;
    }
    // An answer without cr means the tournament is over, so the time checks below are skipped for
    // that case.
    if (c.over) a.erase("cr");
    ASSERT_TRUE(m.data.initialize(a, ME));
    // Without timing in the answer, the waiting time is set directly so that the deadline still
    // matches the case, while the break settings keep their initial values.
    if (c.br == 0) m.data.waitingForOpponentTime = static_cast<int>(c.deadlineLeft - c.startLeft);
    if (!c.over) {
        ASSERT_DOUBLE_EQ(m.data.currentRoundStartTimeLeft(), c.startLeft);
        ASSERT_DOUBLE_EQ(m.data.currentRoundDeadlineTimeLeft(), c.deadlineLeft);
    }
    // Written straight into the field, so no callback fires for it; some outcomes depend on the
    // state that went before.
    m.data.state = c.prev;
    TournamentState reported;
    int calls = 0;
    m.data.callback_OnStateChange = [&](TournamentState s) {
        reported = s;
        ++calls;
    };
    m.data.advanceTime(0.05);
    EXPECT_EQ(m.data.state, c.expected) << m.data.state.toString();
    // statePrev takes the old state even when nothing changes, whereas the callback fires only on
    // a real change.
    EXPECT_EQ(m.data.statePrev, c.prev);
    EXPECT_EQ(calls, c.prev == c.expected ? 0 : 1);
    if (calls) {
        EXPECT_EQ(reported, c.expected);
    }
}

using S = TournamentState;
// The rows sit on both sides of each limit. In round 1, 301 s is still before the tournament and
// 300 s is not. In the break round, 31 s is a break and 30 s is not. A running deadline state
// outlasts a start moved back into the future, but ends with the deadline; after that, matches
// left decide between a round in progress and INVALID.
INSTANTIATE_TEST_SUITE_P(
    Table, TournamentDataStates,
    ::testing::Values(
        StateCase{"Over", 3, 10, 70, 5, S::ROUND_IN_PROGRESS, 5, true, S::POST_TOURNAMENT},
        StateCase{"FirstRoundFarAway", 1, 301, 361, 128, S::INVALID, 5, false, S::PRE_TOURNAMENT},
        StateCase{"FirstRoundIn300", 1, 300, 360, 128, S::PRE_TOURNAMENT, 5, false, S::PRE_ROUND_START},
        StateCase{"FirstRoundIn300BreakNotKnown", 1, 300, 360, 128, S::PRE_TOURNAMENT, 0, false, S::BREAKTIME},
        StateCase{"LaterRoundFarAwayIsNoPreTournament", 2, 400, 460, 64, S::INVALID, 5, false, S::PRE_ROUND_START},
        StateCase{"Break", 4, 31, 91, 16, S::INVALID, 4, false, S::BREAKTIME},
        StateCase{"BreakOverInTheLast30s", 4, 30, 90, 16, S::BREAKTIME, 4, false, S::PRE_ROUND_START},
        StateCase{"NoBreakInAnotherRound", 3, 200, 260, 32, S::INVALID, 4, false, S::PRE_ROUND_START},
        StateCase{"Started", 2, -1, 59, 64, S::PRE_ROUND_START, 5, false, S::PRE_ROUND_DEADLINE},
        StateCase{"DeadlineSticky", 3, 100, 160, 32, S::PRE_ROUND_DEADLINE, 5, false, S::PRE_ROUND_DEADLINE},
        StateCase{"DeadlinePassed", 2, -61, -1, 10, S::PRE_ROUND_DEADLINE, 5, false, S::ROUND_IN_PROGRESS},
        StateCase{"AllPlayed", 2, -61, -1, 0, S::ROUND_IN_PROGRESS, 5, false, S::INVALID},
        StateCase{"StickyOnlyWhileTheDeadlineLasts", 3, 100, -1, 0, S::PRE_ROUND_DEADLINE, 5, false, S::INVALID}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain TEST can share this suite name because the parameterised cases are registered under the
// prefix Table/.
TEST(TournamentDataStates, AnAnswerWithoutRoundEndsTheTournament) {
    Model m;
    ASSERT_TRUE(m.data.initialize(answer(2, NRT, 3, bracket()), ME));
    m.data.advanceTime(0.05);
    json over = {{"t", NRT}, {"td", bracket()}};
    m.data.update(over);
    EXPECT_EQ(m.data.currentRoundNumber(), 0);
    // The update above only records the end; the state is checked after this call, which works it
    // out.
    m.data.advanceTime(0.05);
    EXPECT_EQ(m.data.state, TournamentState::POST_TOURNAMENT);
    EXPECT_TRUE(m.data.state.isPostTournament());
    EXPECT_FALSE(m.data.state.tournamentIsInProgress());
    // A later answer with a round clears it again.
    m.data.update(answer(2, NRT, 3, bracket()));
    EXPECT_FALSE(m.data.isOver);
}

TEST(TournamentDataStates, NamesAndTests) {
    EXPECT_STREQ(TournamentState::PRE_ROUND_DEADLINE.toString(), "PRE_ROUND_DEADLINE");
    // A default-constructed state is INVALID, which is why a state that was never reported
    // compares as such.
    EXPECT_STREQ(TournamentState().toString(), "INVALID");
    EXPECT_FALSE(TournamentState().isValid());
    EXPECT_TRUE(TournamentState::BREAKTIME.isBreakTime());
    // A break counts as part of the running tournament, unlike the time before the first round.
    EXPECT_TRUE(TournamentState::BREAKTIME.tournamentIsInProgress());
    EXPECT_FALSE(TournamentState::PRE_TOURNAMENT.tournamentIsInProgress());
    EXPECT_TRUE(TournamentState::PRE_TOURNAMENT.isPreTournamentStart());
}

} // namespace
