// The three player badges on their packaged pictures, in both directions.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "ui/badges/PackagedUiTest.h"

#include "ui/UITheme.h"
#include "ui/badges/CupsComponent.h"
#include "ui/badges/LevelComponent.h"
#include "ui/badges/SmallCupsComponent.h"
#include "ui/mainmenu/MainMenuLinks.h"

namespace {

// One badge kind in one direction. The right-to-left rows are the left-to-right ones mirrored in
// the badge's width: the standard cup at 23 of 112 goes to 89, and the in-game plate from 16 to 94
// becomes 0 to 78.
struct SmallCase {
    const char* name;
    bool ingame;
    bool rtl;
    // Expected, in the badge's own space: the plate's left and right edges and
    // top, the cup icon's centre x, the number's centre x.
    float plateLeft, plateRight, plateTop, cupX, valueX;
};

void PrintTo(const SmallCase& c, std::ostream* os) { *os << c.name; }

// The cup icon is 32 wide (half 16), the number's box 65 (half 32) or 60 (half
// 30); the in-game plate is 25 high, its middle 12 above y 20.
const SmallCase SMALL_CASES[] = {
    {"StandardLeftToRight", false, false, 0, 112, 0, 23, 72},
    {"StandardRightToLeft", false, true, 0, 112, 0, 112 - 23, 112 - 72},
    {"IngameLeftToRight", true, false, 16, 94, 8, 16, 57},
    {"IngameRightToLeft", true, true, 0, 94 - 16, 8, 94 - 16, 94 - 57},
};

class SmallCupsLayout : public PackagedUiTest, public ::testing::WithParamInterface<SmallCase> {};

TEST_P(SmallCupsLayout, PlateIconAndNumberSitWhereTheDirectionPutsThem) {
    const auto& c = GetParam();
    // The direction is switched before the badge is created, so that the badge is built under it.
    if (c.rtl) setFarsi();
    auto badge = SmallCupsComponent::create(c.ingame);
    badge->setPosition(300, 200);
    stage->addChild(badge);
    EXPECT_EQ(badge->width(), c.ingame ? 94 : 112);
    EXPECT_EQ(badge->height(), 38);
    // The expected centres count on half of this width, 16, so a picture of another size stops the
    // test here instead of failing as a puzzling offset.
    ASSERT_EQ(badge->cupIcon()->width(), 32) << "the packaged small cup changed size";
    // Measured in the badge's own space, so the position given to the badge on the stage does not
    // enter the expected numbers.
    const auto plate = badge->background()->getBounds(badge.get());
    EXPECT_FLOAT_EQ(plate.x, c.plateLeft);
    EXPECT_FLOAT_EQ(plate.x + plate.width, c.plateRight);
    EXPECT_FLOAT_EQ(plate.y, c.plateTop);
    EXPECT_FLOAT_EQ(plate.height, c.ingame ? 25 : 38);
    const auto cup = centreIn(*badge->cupIcon(), badge.get());
    EXPECT_FLOAT_EQ(cup.x, c.cupX);
    EXPECT_FLOAT_EQ(cup.y, 19);
    // The standard badge starts with its number hidden; showing it here lets both kinds go through
    // the same checks.
    badge->setCupsTFVisible();
    badge->updateData("1234");
    const auto value = centreIn(*badge->valueLabel(), badge.get());
    // The standard box is 65 wide and its half is taken as 32, not 32.5, so its true centre may
    // lie half a unit from the expected point.
    EXPECT_NEAR(value.x, c.valueX, 0.5f);
    // The plate's y is that of its pivot near its middle, not of its top edge: in game it is 20
    // while the top is at 8.
    EXPECT_NEAR(value.y, badge->background()->y(), 0.5f);
    // The number's written text is centred on that point too.
    EXPECT_NEAR(textMiddle(*badge->valueLabel(), badge.get()), c.valueX, 1.5f);
    // The whole badge, children included, takes no touch.
    const auto mid = centreIn(*badge->cupIcon(), stage.get());
    // A point that no child takes falls through to the stage itself, so the result is compared
    // with the stage and not with null.
    EXPECT_EQ(stage->hitTest(mid), stage.get());
}

INSTANTIATE_TEST_SUITE_P(Badges, SmallCupsLayout, ::testing::ValuesIn(SMALL_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

using SmallCups = PackagedUiTest;

TEST_F(SmallCups, StandardKeepsItsNumberHiddenUntilItsOwnerShowsIt) {
    auto badge = SmallCupsComponent::create();
    stage->addChild(badge);
    EXPECT_FALSE(badge->valueLabel()->visible());
    // An update while hidden must store the text without showing it; the 250 is read back once the
    // label has been made visible.
    badge->updateData("250");
    EXPECT_FALSE(badge->valueLabel()->visible());
    EXPECT_TRUE(badge->background()->visible());
    EXPECT_TRUE(badge->cupIcon()->visible());
    badge->setCupsTFVisible();
    EXPECT_TRUE(badge->valueLabel()->visible());
    EXPECT_EQ(badge->valueLabel()->text(), "250");
    // A further update must not hide the label again.
    badge->updateData("3");
    EXPECT_TRUE(badge->valueLabel()->visible());
}

TEST_F(SmallCups, IngameShowsZeroUntilTheFirstUpdate) {
    auto badge = SmallCupsComponent::create(true);
    EXPECT_TRUE(badge->valueLabel()->visible());
    EXPECT_EQ(badge->valueLabel()->text(), "0");
    badge->updateData("17");
    EXPECT_EQ(badge->valueLabel()->text(), "17");
}

TEST_F(SmallCups, ALongerNumberStaysCentredOnTheSamePoint) {
    for (const bool ingame : {false, true}) {
        auto badge = SmallCupsComponent::create(ingame);
        badge->setCupsTFVisible();
        badge->updateData("5");
        const float one = textMiddle(*badge->valueLabel(), badge.get());
        badge->updateData("98765");
        const float five = textMiddle(*badge->valueLabel(), badge.get());
        EXPECT_NEAR(one, five, 1.0f) << (ingame ? "in-game" : "standard");
        // The label may still owe a layout after the change of text, so it is brought up to date
        // before its width is read.
        badge->valueLabel()->validate();
        // Guards the comparison above: if the text had not grown, equal middles would prove
        // nothing about centring.
        EXPECT_GT(badge->valueLabel()->textRenderer()->textWidth(), 40) << "five digits should be wide";
    }
}

class CupsDirection : public PackagedUiTest, public ::testing::WithParamInterface<bool> {};

// The expected places do not use the parameter, so the same numbers must hold in both directions;
// nothing in this badge is mirrored.
TEST_P(CupsDirection, LooksTheSameInBothDirections) {
    if (GetParam()) setFarsi();
    auto cups = CupsComponent::create("1520");
    stage->addChild(cups);
    const float cupW = cups->cup()->width();
    // The box starts at 49 and is 90 wide, so it ends at 139, and a narrower cup would leave
    // digits hanging off its right edge.
    ASSERT_GE(cupW, 139) << "the number's box must lie on the cup picture";
    const auto cup = cups->cup()->getBounds(cups.get());
    EXPECT_FLOAT_EQ(cup.x, 0);
    EXPECT_FLOAT_EQ(cup.y, 0);
    auto& box = *cups->valueLabel();
    EXPECT_FLOAT_EQ(box.x(), 49);
    EXPECT_FLOAT_EQ(box.y(), 123);
    EXPECT_FLOAT_EQ(box.width(), 90);
    EXPECT_LE(box.y() + box.height(), cups->cup()->height()) << "the number must lie on the cup picture";
    EXPECT_NEAR(textMiddle(*cups->valueLabel(), cups.get()), 49 + 45, 1.5f);
    const auto shine = centreIn(*cups->shine(), cups.get());
    // The shine is measured from the cup's right edge, so its expected place moves with the
    // picture's width, while the number's box is fixed from the left.
    EXPECT_NEAR(shine.x, cupW - 80, 0.5f);
    EXPECT_NEAR(shine.y, 56, 0.5f);
    EXPECT_EQ(cups->shine()->blendMode(), platform::BlendMode::Add);
    EXPECT_EQ(stage->hitTest(centreIn(*cups->cup(), stage.get())), stage.get());
}

INSTANTIATE_TEST_SUITE_P(Badges, CupsDirection, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "RightToLeft" : "LeftToRight"); });

using Cups = PackagedUiTest;

TEST_F(Cups, KeepsTheLastTextAndTakesTheResultViewsFormats) {
    auto cups = CupsComponent::create("10");
    EXPECT_EQ(cups->valueLabel()->textRenderer()->format().color, UITheme::TEXT_FORMAT_30_YELLOW.color);
    cups->updateData("+12");
    EXPECT_EQ(cups->value(), "+12");
    EXPECT_EQ(cups->valueLabel()->text(), "+12");
    cups->setTextFormat(UITheme::TEXT_FORMAT_GREEN);
    EXPECT_EQ(cups->valueLabel()->textRenderer()->format().color, UITheme::TEXT_FORMAT_GREEN.color);
    cups->setTextFormat(UITheme::TEXT_FORMAT_RED);
    EXPECT_EQ(cups->valueLabel()->textRenderer()->format().color, UITheme::TEXT_FORMAT_RED.color);
    // Changing the format twice must restyle the label and leave its text as it was.
    EXPECT_EQ(cups->valueLabel()->text(), "+12");
}

class LevelDirection : public PackagedUiTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LevelDirection, TheNumberStaysOnTheStarsMiddleAsItGrows) {
    if (GetParam()) setFarsi();
    auto level = LevelComponent::create(7);
    stage->addChild(level);
    const float sw = level->star()->width(), sh = level->star()->height();
    const auto star = level->star()->getBounds(level.get());
    EXPECT_FLOAT_EQ(star.x, 0);
    EXPECT_FLOAT_EQ(star.y, 0);
    // One, two, four and ten digits. The last is the largest 32-bit unsigned value, which would
    // show as -1 if it passed through a signed int on the way to the label.
    for (const unsigned n : {7u, 42u, 1000u, 4294967295u}) {
        level->updateData(n);
        EXPECT_EQ(level->levelLabel()->text(), std::to_string(n));
        EXPECT_EQ(level->level(), n);
        const auto at = centreIn(*level->levelLabel(), level.get());
        // The middle is rounded down, so for a star 75 wide the expected x is 37; the tolerance of
        // 0.5 takes in the lost half.
        EXPECT_NEAR(at.x, std::floor(sw / 2), 0.5f) << n;
        EXPECT_NEAR(at.y, std::floor(sh / 2) + 3, 0.5f) << n;
        // The box and the text drawn in it are checked apart, because a centred box can still hold
        // text aligned to one side.
        EXPECT_NEAR(textMiddle(*level->levelLabel(), level.get()), std::floor(sw / 2), 1.5f) << n;
    }
    EXPECT_EQ(level->levelLabel()->textRenderer()->format().color, UITheme::TEXT_FORMAT_LEVEL.color);
    EXPECT_EQ(stage->hitTest(centreIn(*level->star(), stage.get())), stage.get());
}

INSTANTIATE_TEST_SUITE_P(Badges, LevelDirection, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "RightToLeft" : "LeftToRight"); });

}  // namespace

namespace {

using BadgeLinks = PackagedUiTest;

TEST_F(BadgeLinks, TheMainMenuDrawsTheseBadges) {
    auto& links = MainMenuLinks::get();
    // The links are callables that can be empty. They are checked first, because calling an empty
    // one would end the test with an error unrelated to the badges.
    ASSERT_TRUE(links.cupsBadge && links.updateCupsBadge && links.levelBadge);
    // The link returns a general type, and the cast gives null if some other component was built,
    // which the ASSERT catches before it is used.
    auto cups = std::dynamic_pointer_cast<CupsComponent>(links.cupsBadge("320"));
    ASSERT_TRUE(cups);
    EXPECT_EQ(cups->value(), "320");
    links.updateCupsBadge(*cups, "321");
    EXPECT_EQ(cups->valueLabel()->text(), "321");
    // Anything else handed over is left alone.
    auto other = platform::Container::create();
    // There is no value to compare here; the check is that the call returns normally when it is
    // given a plain container instead of a cups badge.
    links.updateCupsBadge(*other, "5");
    auto level = std::dynamic_pointer_cast<LevelComponent>(links.levelBadge(9));
    ASSERT_TRUE(level);
    EXPECT_EQ(level->levelLabel()->text(), "9");
}

}  // namespace
