/*
 * Drives Main through stays in the background with made-up millisecond times and checks which of
 * its four callbacks run, and in what order. The purge is decided while frames arrive, and the
 * return answers it with a reload. The last test covers BanDelay, whose floor carries over from
 * one call to the next.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Main.h"
#include "startup/BanDelay.h"

namespace {

struct LifecycleCase {
    const char* name;
    std::vector<double> backgroundFrames;  // ms since the process started, leaving at 10000
    bool purged;
};

struct Lifecycle : ::testing::TestWithParam<LifecycleCase> {};

TEST_P(Lifecycle, MoreThanASecondInTheBackgroundPurgesAndTheReturnReloads) {
    const auto& c = GetParam();
    std::vector<std::string> j;
    Main main({[&] { j.push_back("purge"); }, [&] { j.push_back("reload"); },
               [&](bool awake) { j.push_back(awake ? "keepAwake" : "normal"); },
               [&](bool running) { j.push_back(running ? "display:start" : "display:stop"); }});
    main.onBackground(10000);
    for (double t : c.backgroundFrames) main.onBackgroundFrame(t);
    EXPECT_EQ(main.purged(), c.purged);
    main.onForeground();
    // Frames after the return never purge.
    main.onBackgroundFrame(99999);
    std::vector<std::string> expected{"normal", "display:stop"};
    if (c.purged) expected.push_back("purge");
    expected.push_back("keepAwake");
    if (c.purged) expected.push_back("reload");
    expected.push_back("display:start");
    EXPECT_EQ(j, expected);
    EXPECT_FALSE(main.purged());
}

// A stay has to exceed 1000 ms: 11000 - 10000 is exactly 1000 and keeps everything, 11001 purges.
// Several frames past the limit still give one purge.
INSTANTIATE_TEST_SUITE_P(
    Background, Lifecycle,
    ::testing::Values(LifecycleCase{"noFrames", {}, false}, LifecycleCase{"under", {10500, 11000}, false},
                      LifecycleCase{"justOver", {10999, 11001}, true},
                      LifecycleCase{"wellOverManyFrames", {12000, 13000, 14000}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Lifecycle, OnePurgePerStayAndANewStayCountsFromItsOwnStart) {
    int purges = 0, reloads = 0;
    Main main({[&] { ++purges; }, [&] { ++reloads; }, nullptr, nullptr});
    main.onBackground(0);
    main.onBackgroundFrame(1500);
    main.onBackgroundFrame(3000);
    EXPECT_EQ(purges, 1);
    main.onForeground();
    main.onBackground(5000);
    // 900 ms into this stay; measured from the first stay's start it would be 5900 ms and purge
    // again.
    main.onBackgroundFrame(5900);
    main.onForeground();
    EXPECT_EQ(purges, 1);
    EXPECT_EQ(reloads, 1);
}

TEST(BanDelay, ShortOrMissingBanTimesGetAFloorThatDoublesUpToFiveMinutes) {
    BanDelay::reset();
    struct Step {
        std::optional<double> given;
        double countdown;
    };
    // The floor runs 10, 20, 40, 80, 160, then 300 instead of 320. It doubles even when the given
    // time wins: 100 beats 80, and the next floor is 160.
    const std::vector<Step> steps{{std::nullopt, 10}, {0, 20},    {5, 40},   {100, 100}, {-3, 160},
                                  {1e9, 1e9},         {0, 300},   {0, 300},  {299, 300}, {301, 301}};
    for (std::size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(BanDelay::next(steps[i].given), steps[i].countdown) << "ban " << i;
    BanDelay::reset();
    EXPECT_EQ(BanDelay::floor(), 10);
}

} // namespace
