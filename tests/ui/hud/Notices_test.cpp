/*
 * Checks the notice log and the texts of the in-game menu without building a whole match HUD. The
 * log tests put a MessageLog on the screen layer, add notices and move time forward, then compare
 * three things that must agree: the list of living notices, the joined text and the visible box.
 * The menu cases call a static function with preference values and compare the row strings it
 * returns.
 */
#include "HudFixture.h"
#include "ui/hud/InGameMenu.h"
#include "ui/hud/MessageLog.h"

namespace {

// The notices arrive at 0, 1 and 2 s and live for 5 s each. The later steps stop at 4.5, 5, 6 and
// 7 s: all three are still there at 4.5, then one goes at each stop.
TEST_F(UiTest, NoticesStackOldestFirstAndExpireOneByOne) {
    auto log = MessageLog::create();
    screenLayer->addChild(log);
    EXPECT_FALSE(log->bg()->visible());
    // Whole seconds step exactly, so each notice goes on its fifth second.
    auto step = [](double s) { platform::FrameClock::main().advanceTime(s); };
    log->add("A fouled");
    step(1);
    log->add("B is breaking");
    step(1);
    log->add("B has the cue ball in hand");
    EXPECT_EQ(log->tf()->text(), "A fouled\n\nB is breaking\n\nB has the cue ball in hand");
    ASSERT_TRUE(log->bg()->visible());
    // The box: 10 wider than the label, bottom edge at 18, centred on 137.
    const auto box = log->bg()->getBounds(log.get());
    log->tf()->validate();
    EXPECT_NEAR(box.width, log->tf()->width() + 10, 1e-3);
    EXPECT_NEAR(box.bottom(), MessageLog::BOX_BOTTOM, 1e-3);
    // Half of the log's width of 275 would be 137.5; the tolerance is tight enough to insist on
    // 137.
    EXPECT_NEAR(box.x + box.width / 2, 137, 1e-3);
    const float tall = box.height;
    EXPECT_FLOAT_EQ(log->width(), 275);

    step(2.5);
    EXPECT_EQ(log->msgList().size(), 3u);
    step(0.5);  // the first one has lived 5 s
    EXPECT_EQ(log->msgList().size(), 2u);
    EXPECT_EQ(log->tf()->text(), "B is breaking\n\nB has the cue ball in hand");
    EXPECT_LT(log->bg()->getBounds(log.get()).height, tall);
    step(1);
    EXPECT_EQ(log->tf()->text(), "B has the cue ball in hand");
    step(1);
    EXPECT_EQ(log->msgList().size(), 0u);
    EXPECT_FALSE(log->bg()->visible());
}

// A tap clears the text and hides the box but keeps the entries. The next notice rebuilds the text
// from the list, so "first", only 2 s old by then, comes back with it.
TEST_F(UiTest, ATapHidesTheLogUntilTheNextNotice) {
    auto log = MessageLog::create();
    screenLayer->addChild(log);
    log->setPosition(600, 600);
    log->add("first");
    tap(*log->bg());
    EXPECT_FALSE(log->bg()->visible());
    EXPECT_EQ(log->tf()->text(), "");
    EXPECT_EQ(log->msgList().size(), 1u);
    run(2);
    log->add("second");
    EXPECT_EQ(log->tf()->text(), "first\n\nsecond");
    EXPECT_TRUE(log->bg()->visible());
    log->dispose();
    EXPECT_TRUE(log->msgList().empty());
}

struct MenuCase {
    const char* name;
    bool tapToAim, chatMuted;
    int quality;
    std::vector<std::string> rows;
};
class MenuTexts : public UiTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MenuTexts, RowsFollowThePreferences) {
    const MenuCase& c = GetParam();
    std::vector<std::string> got;
    for (const auto& r : InGameMenu::content(c.tapToAim, c.chatMuted, c.quality)) got.push_back(r.string);
    EXPECT_EQ(got, c.rows);
}

// The chat flag is inverted in its row: muted reads as CHAT OFF. Qualities 0 to 2 have their own
// texts, and a value outside them, such as 7, falls back to N/A instead of failing.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuTexts,
    ::testing::Values(
        MenuCase{"Defaults", false, false, 0,
                 {"TAP TO AIM OFF", "CHAT ON", "Rotate Power Bar", "High Graphics Quality", "Exit"}},
        MenuCase{"AllOn", true, true, 1,
                 {"TAP TO AIM ON", "CHAT OFF", "Rotate Power Bar", "Reduced Quality while breaking", "Exit"}},
        MenuCase{"Low", false, false, 2,
                 {"TAP TO AIM OFF", "CHAT ON", "Rotate Power Bar", "Reduced Quality", "Exit"}},
        MenuCase{"UnknownQuality", false, false, 7,
                 {"TAP TO AIM OFF", "CHAT ON", "Rotate Power Bar", "N/A", "Exit"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
