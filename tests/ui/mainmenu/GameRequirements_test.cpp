/*
 * Feeds GameRequirements::check with one user and one set of entry conditions per table row and
 * compares the outcome. Most rows fail more than one check or sit exactly on a limit, which pins
 * both the order (energy, level, cups, cue) and the comparisons.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "data/model/UserDataModel.h"
#include "ui/mainmenu/GameRequirements.h"

namespace {

using Outcome = GameRequirements::Outcome;

// Rows are filled by position, so a reordered field shifts values in the whole table.
struct Case {
    std::string name;
    std::int32_t energy, cost;
    std::uint32_t level;
    std::optional<std::int32_t> requiredLevel;
    std::uint32_t cups;
    std::optional<std::int32_t> requiredCups;
    std::int32_t cue;
    std::optional<std::int32_t> charge;  // none: no charge entry for the cue
    Outcome expected;
};

class EntryChecks : public ::testing::TestWithParam<Case> {};

TEST_P(EntryChecks, FirstFailingCheckDecides) {
    const Case& c = GetParam();
    UserDataModel user;
    user.energy = c.energy;
    user.level = c.level;
    user.cups = c.cups;
    user.cueCrr = c.cue;
    // An absent entry is kept apart from a charge of 0: the first lets the player in, the second
    // means expired.
    if (c.charge) user.cues[c.cue] = *c.charge;
    user.cues[99] = 0;  // another cue used up: only the current one counts
    EXPECT_EQ(GameRequirements::check(user, c.cost, c.requiredLevel, c.requiredCups), c.expected);
}

constexpr auto none = std::nullopt;

// In the first row energy 2 is under the price 3, while level 1 of 5, cups 0 of 100 and charge 0
// fail too, yet energy decides. Equal values pass, 99 cups of 100 do not. In the last row a
// requirement of -1 turned unsigned would be 4294967295 and shut out level 0.
INSTANTIATE_TEST_SUITE_P(
    MainMenu, EntryChecks,
    ::testing::Values(
        // energy, cost, level, required level, cups, required cups, cue, charge
        Case{"EnergyBelowPriceBeatsLowLevel", 2, 3, 1, 5, 0, 100, 2, 0, Outcome::NotEnoughEnergy},
        Case{"EnergyBelowPriceOneOnOne", 0, 1, 9, none, 900, none, 2, 4, Outcome::NotEnoughEnergy},
        Case{"ExactlyEnoughOfEverythingPasses", 3, 3, 5, 5, 100, 100, 2, 1, Outcome::Pass},
        Case{"LevelBelowRequirement", 10, 3, 4, 5, 500, 100, 2, 3, Outcome::LevelTooLow},
        Case{"LevelBeatsCupsAndCue", 10, 3, 4, 5, 10, 100, 2, 0, Outcome::LevelTooLow},
        Case{"CupsBelowRequirement", 10, 3, 5, 5, 99, 100, 2, 3, Outcome::TooFewCups},
        Case{"CupsBeatExpiredCue", 10, 3, 5, 5, 99, 100, 2, 0, Outcome::TooFewCups},
        Case{"NoLevelOrCupsAskedOfOneOnOne", 1, 1, 0, none, 0, none, 2, 2, Outcome::Pass},
        Case{"CurrentCueUsedUp", 10, 1, 1, none, 0, none, 2, 0, Outcome::CueExpired},
        Case{"CurrentCueBelowZero", 10, 1, 1, none, 0, none, 7, -3, Outcome::CueExpired},
        Case{"FirstCueNeverExpires", 10, 1, 1, none, 0, none, 1, 0, Outcome::Pass},
        Case{"CueWithoutChargeEntryDoesNotBlock", 10, 1, 1, none, 0, none, 4, none, Outcome::Pass},
        Case{"NegativeRequirementsDoNotWrap", 1, 1, 0, -1, 0, -5, 2, 1, Outcome::Pass}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

} // namespace
