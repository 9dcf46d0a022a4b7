/*
 * Builds cue cards, stat rows, charge views and the expired-cue banner on the test stage and
 * checks their measured boxes, texts and textures. The expected numbers come from the small
 * catalogue of the shared fixture, above all cue 7 with aim 10, spin 0 and charge 8. Time moves
 * only through run, so each wait is chosen against an animation's length. Loops over both
 * directions take left to right first, because the switch to Farsi is not undone within a test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CueTestSupport.h"
#include "ui/UITheme.h"
#include "ui/cue/ChargeComponent.h"
#include "ui/cue/CueComponent.h"
#include "ui/cue/CueShopLink.h"
#include "ui/cue/CueStatsComponent.h"
#include "ui/cue/ExpiredCueComponent.h"

namespace {

class CueCardsTest : public PicturesTest {
protected:
    // The opener is static and would outlive the test, still holding references to the locals its
    // lambda captured. It is cleared before the base class takes the application down.
    void TearDown() override {
        CueShopLink::setOpener(nullptr);
        PicturesTest::TearDown();
    }
};

// A card as the profiles make it: fixed size, one part of its own, and a
// record of the hooks that reached it while it was built.
class ProbeCard : public CueComponent {
public:
    // The cue is optional: with nullopt the card is built but stays hidden until updateData. The
    // size 675 by 88 is what the layout tests below calculate with.
    explicit ProbeCard(std::optional<CueDataModel> c) : CueComponent(std::move(c), 675, 88) {}
    // Each override calls its base first and records itself afterwards, so the list gives the
    // order in which the hooks finished.
    std::vector<std::string> calls;
    std::shared_ptr<platform::Quad> extra;

protected:
    // The extra quad has to exist before the positions hook runs, since that hook dereferences it.
    // The order checked in the build test is therefore also what keeps this class from using a
    // null pointer.
    void initializeComponents() override {
        CueComponent::initializeComponents();
        calls.push_back("initializeComponents");
        extra = platform::Quad::create(10, 10);
        addChild(extra);
    }
    void updateComponentsOrientation() override {
        CueComponent::updateComponentsOrientation();
        calls.push_back("updateComponentsOrientation");
    }
    void setExtraComponentsPositions() override {
        CueComponent::setExtraComponentsPositions();
        calls.push_back("setExtraComponentsPositions");
        // Placed from the base's layout, so the base must have run first.
        extra->setPosition(cue->x(), 0);
    }
};

// The fill is the value over the maximum, held at 1. With the maximum at 10, a value of 5 shows
// half of the bar, and 12 shows the same full bar as 10.
TEST_F(CueCardsTest, StatBarsFillFromTheTitleSideAndStopAtTheMaximum) {
    struct Case {
        double value;
        double ratio;
    };
    for (bool rtl : {false, true}) {
        SCOPED_TRACE(rtl ? "right to left" : "left to right");
        // The switch comes before the block is created, so its titles and sides are built for the
        // new direction.
        if (rtl) setFarsi();
        auto stats = CueStatsComponent::create();
        // An assertion rather than an expectation, because rows 0 to 3 are indexed below.
        ASSERT_EQ(stats->rows().size(), 4u);
        for (const Case c : {Case{0, 0}, Case{5, 0.5}, Case{10, 1}, Case{12, 1}}) {
            SCOPED_TRACE(c.value);
            auto& row = *stats->rows()[0];
            // The same row takes the four values in turn, so each call must replace the earlier
            // fill completely.
            row.setValue(c.value, CueStatsComponent::MAX_VALUE);
            const float bw = row.bar()->quadWidth();
            EXPECT_NEAR(row.clip()->width(), bw * c.ratio, 0.01);
            // The clip's leading end stays at the bar's end next to the title.
            const auto bar = row.bar()->getBounds(&row), title = row.title()->getBounds(&row);
            if (rtl) {
                // The clip's origin is its leading end. In right to left that is the bar's right
                // edge, from which the fill grows leftward, with the title further to the right.
                EXPECT_NEAR(row.clip()->x(), bar.x + bar.width, 0.5);
                EXPECT_GT(title.x, bar.x + bar.width);
            } else {
                EXPECT_NEAR(row.clip()->x(), bar.x, 0.5);
                // The bar starts after a fixed title column and gap, not after the measured text,
                // so bars of different rows line up whatever their titles say.
                EXPECT_NEAR(bar.x, CueStat::TITLE_WIDTH + CueStat::GAP, 0.5);
                EXPECT_FLOAT_EQ(title.x, 0);
            }
        }
        // The rows stand 3 units apart, in build order.
        for (std::size_t i = 1; i < 4; ++i)
            EXPECT_FLOAT_EQ(stats->rows()[i]->y(),
                            stats->rows()[i - 1]->y() + stats->rows()[i - 1]->height() + CueStatsComponent::ROW_GAP);
        // English is compared with literals, Farsi with the language table. Checking the first and
        // last rows pins the order, which the card tests rely on when they read row 1 as aim and
        // row 2 as spin.
        EXPECT_EQ(stats->rows()[0]->title()->text(), rtl ? App::_I_().languages->STRINGS().force : "Force");
        EXPECT_EQ(stats->rows()[3]->title()->text(), rtl ? App::_I_().languages->STRINGS().time : "Time");
    }
}

// The visible share is half of current over maximum, with the quotient held at 1: 5 of 10 gives
// 0.25, and 12 of 8 gives 0.5. The label still prints the numbers as given. A maximum of 0 must
// give an empty clip instead of a division by zero, even when the current charge is 3.
TEST_F(CueCardsTest, ChargeShowsCurrentOverMaximumAndHalfTheFillerWhenFull) {
    struct Case {
        std::uint32_t max, current;
        const char* text;
        double clipShare;  // of the filler's width
    };
    const std::vector<Case> cases = {
        {10, 10, "10/10", 0.5}, {10, 0, "0/10", 0}, {10, 5, "5/10", 0.25},
        {0, 0, "0/0", 0},       {0, 3, "3/0", 0},   {8, 12, "12/8", 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto charge = ChargeComponent::create();
        charge->updateData(c.max, c.current);
        EXPECT_EQ(charge->label()->text(), c.text);
        EXPECT_NEAR(charge->clip()->width(), charge->filler()->quadWidth() * c.clipShare, 0.01);
        // The component's width follows its text: label, a gap of 12, then the battery. A longer
        // label therefore makes the whole charge view wider.
        EXPECT_FLOAT_EQ(charge->width(), charge->label()->width() + charge->battery()->width() + 12);
        // Running empty does not mark a charge as expired. The 0/10 case passes here too, as the
        // red state comes only from setExpired.
        EXPECT_FALSE(charge->expired());
    }
}

// Left to right the order is label, gap, battery. Right to left the battery moves to x 0 and the
// label ends at the full width, so both stay inside the same box.
TEST_F(CueCardsTest, ChargeLaysTheBatteryAfterTheLabelOrMirrored) {
    for (bool rtl : {false, true}) {
        SCOPED_TRACE(rtl ? "right to left" : "left to right");
        if (rtl) setFarsi();
        auto charge = ChargeComponent::create();
        charge->updateData(10, 10);
        const auto label = charge->label()->getBounds(charge.get());
        const auto battery = charge->battery()->getBounds(charge.get());
        const auto clip = charge->clip()->getBounds(charge.get());
        const float W = charge->width();
        if (!rtl) {
            EXPECT_NEAR(label.x, 0, 0.5);
            EXPECT_NEAR(battery.x, label.width + 12, 0.5);
            // The clip begins 3 inside the battery's leading end, which is the left end here and
            // the right end in the mirrored branch.
            EXPECT_NEAR(clip.x, battery.x + 3, 1);
        } else {
            EXPECT_NEAR(battery.x, 0, 0.5);
            EXPECT_NEAR(label.x + label.width, W, 0.5);
            EXPECT_NEAR(clip.x + clip.width, battery.x + battery.width - 3, 1);
            // The battery picture is flipped by a negative scale, so its x property need not be
            // its left edge. That is why the positions above are read from getBounds.
            EXPECT_FLOAT_EQ(charge->battery()->scaleX(), -1);
        }
        // A full charge fills the battery, 3 and 4 units inside its two ends.
        EXPECT_NEAR(clip.width, charge->filler()->quadWidth() / 2, 0.5);
    }
}

// setExpired is called before updateData on purpose: the update rewrites the label and the clip
// but must leave the red text format and the red tint alone.
TEST_F(CueCardsTest, AnExpiredChargeTurnsRedAndStaysRed) {
    auto charge = ChargeComponent::create();
    charge->setExpired();
    charge->updateData(8, 0);
    EXPECT_TRUE(charge->expired());
    EXPECT_EQ(charge->label()->textFormat().color, UITheme::TEXT_FORMAT_15_RED.color);
    EXPECT_EQ(charge->battery()->tint(), 0xFF0000u);
    EXPECT_EQ(charge->label()->text(), "0/8");
}

// A virtual call made from the base constructor would not reach ProbeCard's overrides. Seeing them
// recorded shows that make runs the build steps after the object is fully constructed, which is
// why cards are created through it.
TEST_F(CueCardsTest, BuildRunsTheSubclassHooksAndACardWaitsForItsCue) {
    auto card = CueComponent::make<ProbeCard>(std::nullopt);
    EXPECT_EQ(card->calls, (std::vector<std::string>{"initializeComponents", "updateComponentsOrientation",
                                                     "setExtraComponentsPositions"}));
    EXPECT_FALSE(card->visible()) << "nothing of a cue is shown before updateData";
    EXPECT_FLOAT_EQ(card->width(), 675);
    EXPECT_FLOAT_EQ(card->height(), 88);
    // Cleared so that the later comparison sees only what updateData calls: the positions are laid
    // out again, but the parts are neither rebuilt nor turned again.
    card->calls.clear();
    card->updateData(cueOf(7), UserCueDataModel{});
    EXPECT_TRUE(card->visible());
    EXPECT_EQ(card->nameLabel()->text(), "Falcon");
    EXPECT_EQ(card->cuePicture()->cueImage()->texture(), picture("cue-7"));
    // Cue 7 has aim 10 and spin 0, so row 1 is full and row 2 is empty.
    EXPECT_NEAR(card->statsBlock()->rows()[1]->clip()->width(), card->statsBlock()->rows()[1]->bar()->quadWidth(), 0.01);
    EXPECT_NEAR(card->statsBlock()->rows()[2]->clip()->width(), 0, 0.01);
    EXPECT_EQ(card->calls, (std::vector<std::string>{"setExtraComponentsPositions"})) << "the layout ran again";
    // The extra quad takes its x from the cue picture inside the hook, so equality here shows that
    // the hook ran after the base had placed the new picture.
    EXPECT_FLOAT_EQ(card->extra->x(), card->cuePicture()->x());
    // The background spans the card.
    EXPECT_FLOAT_EQ(card->backgroundImage()->width(), 675);
    EXPECT_FLOAT_EQ(card->backgroundImage()->height(), 88);
}

// A card that is given its cue at construction is visible at once, unlike one built with nullopt.
// The unknown cue is a copy of cue 7 with only its id changed, so the picture is the one thing
// that can differ.
TEST_F(CueCardsTest, ACueWithoutAPictureShowsThePlaceholderInTheSamePlace) {
    auto card = CueComponent::make<ProbeCard>(cueOf(7));
    EXPECT_TRUE(card->visible());
    card->updateData(cueOf(7), UserCueDataModel{});
    // Saved before the second update, because x and y are the picture's centre and move with its
    // size. With the left end at 14, a picture 400 wide has x 214, while one 100 wide has x 64.
    const float x = card->cuePicture()->x(), y = card->cuePicture()->y();
    CueDataModel unknown = cueOf(7);
    unknown.id = 4242;
    card->updateData(unknown, UserCueDataModel{});
    EXPECT_EQ(card->cuePicture()->cueImage()->texture(), picture("NoTextureTexture"));
    // The holder's centre follows the picture's size, the left end stays.
    EXPECT_NEAR(card->cuePicture()->x() - card->cuePicture()->width() / 2, x - picture("cue-7")->width() / 2, 1);
    EXPECT_NEAR(card->cuePicture()->y() - card->cuePicture()->height() / 2, y - picture("cue-7")->height() / 2, 1);
}

// Distances are measured from the leading edge: 14 to the cue, 30 from the cue to the stats and 7
// from the cue's start to the name. On the 675 wide card the mirrored cue ends at 661 and the name
// at 654.
TEST_F(CueCardsTest, CardLayoutMirrorsInRightToLeft) {
    for (bool rtl : {false, true}) {
        SCOPED_TRACE(rtl ? "right to left" : "left to right");
        if (rtl) setFarsi();
        auto card = CueComponent::make<ProbeCard>(cueOf(9));
        card->updateData(cueOf(9), UserCueDataModel{});
        const auto cue = card->cuePicture()->getBounds(card.get());
        const auto stats = card->statsBlock()->getBounds(card.get());
        const auto name = card->nameLabel()->getBounds(card.get());
        if (!rtl) {
            EXPECT_NEAR(cue.x, 14, 1);
            EXPECT_NEAR(stats.x, cue.x + cue.width + 30, 1);
            EXPECT_NEAR(name.x, cue.x + 7, 1);
        } else {
            EXPECT_NEAR(cue.x + cue.width, 675 - 14, 1);
            EXPECT_NEAR(stats.x + stats.width, cue.x - 30, 1);
            EXPECT_NEAR(name.x + name.width, cue.x + cue.width - 7, 1);
            EXPECT_FLOAT_EQ(card->cuePicture()->scaleX(), -1);
            // Only the horizontal scale is negative, so the cue is mirrored and not turned. The
            // banner turns its picture on both axes.
            EXPECT_FLOAT_EQ(card->cuePicture()->scaleY(), 1);
        }
        EXPECT_NEAR(cue.y, 7, 1);
        EXPECT_NEAR(stats.y, cue.y, 1);
        // The name's box is centred in the space under the cue.
        const float space = 88 - (cue.y + cue.height);
        auto& label = *card->nameLabel();
        // If the cue ended at 50, the space would be 38 and the name's centre would lie at 88 - 19
        // = 69. Both halves are rounded down, hence the tolerance of 1.
        EXPECT_NEAR(label.y() + std::floor(label.height() / 2), 88 - std::floor(space / 2), 1);
    }
}

TEST_F(CueCardsTest, BannerShowsTheChargeInRedAndSlidesUpFromTheBottom) {
    // A charge entry of 0 is the used-up state. The label's second number, 8, comes from the
    // catalogue.
    me().cues[7] = 0;
    auto banner = ExpiredCueComponent::create(7);
    EXPECT_FALSE(banner->modal);
    EXPECT_EQ(banner->title()->text(), "Your cue has expired and needs recharging");
    EXPECT_EQ(banner->chargeView()->label()->text(), "0/8");
    EXPECT_TRUE(banner->chargeView()->expired());
    EXPECT_EQ(banner->chargeView()->battery()->tint(), 0xFF0000u);
    EXPECT_EQ(banner->cuePicture()->texture(), picture("cue-7"));
    popups->showPopupInstance(banner);
    // The y is the banner's centre and 39 is half its height. It starts at 759, just below the 720
    // high stage, and rests at 681 with its lower edge on 720.
    EXPECT_FLOAT_EQ(banner->y(), 720 + 39);
    EXPECT_FLOAT_EQ(banner->x(), 640);
    EXPECT_TRUE(banner->isInEnterAnimation());
    // Slightly longer than the half second slide, so the last step has surely landed.
    run(0.52);
    EXPECT_FLOAT_EQ(banner->y(), 720 - 39);
    EXPECT_FALSE(banner->isInEnterAnimation());
    const auto b = onStage(*banner);
    EXPECT_NEAR(b.y + b.height, 720, 1) << "it rests on the bottom edge";
    // The title starts 18 in, the button ends 15 before the trailing edge.
    EXPECT_NEAR(banner->title()->getBounds(banner.get()).x, 18, 0.5);
    const auto button = banner->button()->getBounds(banner.get());
    // The banner is 800 wide, so the button's right edge is expected at 785.
    EXPECT_NEAR(button.x + button.width, 800 - 15, 1);
    popups->removePopup(banner);
    run(0.25);
    EXPECT_TRUE(banner->parent()) << "it slides out in 0.5 s";
    run(0.3);
    EXPECT_FALSE(banner->parent());
}

// The first back key arrives 0.1 s into the slide: the callback runs, but the banner refuses to
// close. The second comes after the slide and does both. Owners must therefore not take the
// callback as proof that the banner has gone.
TEST_F(CueCardsTest, BannerBackCallbackRunsAlsoWhenTheBannerStays) {
    int backs = 0;
    auto banner = ExpiredCueComponent::create(7, true, nullptr, [&] { ++backs; });
    EXPECT_TRUE(banner->modal);
    popups->showPopupInstance(banner);
    run(0.1);
    back();
    EXPECT_EQ(backs, 1);
    EXPECT_TRUE(popups->isPopupInstanceDisplayed(banner)) << "still entering, it stays";
    run(0.5);
    back();
    EXPECT_EQ(backs, 2);
    run(0.6);
    EXPECT_FALSE(popups->isPopupInstanceDisplayed(banner));
}

// Another popup and the tap line are put up first, so that the press has something besides the
// banner to clear. The order is part of the contract: the owner's callback runs before the shop
// opener, which is still uncalled when the callback looks.
TEST_F(CueCardsTest, BannerButtonClearsThePopupsAndTheTapLineAndOpensTheShop) {
    int shopCallbacks = 0, opened = 0;
    auto other = popups->quickAlertPopup("hello");
    overlay->showTapToContinue();
    auto banner = ExpiredCueComponent::create(7, false, [&] {
        ++shopCallbacks;
        EXPECT_EQ(opened, 0) << "the owner hears first";
    });
    popups->showPopupInstance(banner);
    run(1);
    // Set after the banner is already showing, so the opener has to be looked up when the button
    // is pressed and not when the banner is created.
    CueShopLink::setOpener([&] { ++opened; });
    tap(*banner->button());
    EXPECT_EQ(shopCallbacks, 1);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(overlay->tapLine());
    run(2);
    EXPECT_TRUE(popups->stack().empty());
    // Without a shop the press is only logged.
    CueShopLink::setOpener(nullptr);
    auto again = ExpiredCueComponent::create(7);
    popups->showPopupInstance(again);
    run(1);
    tap(*again->button());
    run(1);
    // The popups are cleared even with no opener set, and the count stays at 1 because the earlier
    // opener has been dropped.
    EXPECT_TRUE(popups->stack().empty());
    EXPECT_EQ(opened, 1);
}

// Both scales are negative, which equals a turn by 180 degrees. The margins swap sides on the 800
// wide banner: the title ends at 782, the button starts at 15 and the cue ends at 786.
TEST_F(CueCardsTest, BannerInRightToLeftTurnsTheCueHalfATurn) {
    setFarsi();
    auto banner = ExpiredCueComponent::create(7);
    EXPECT_FLOAT_EQ(banner->cuePicture()->scaleX(), -1);
    EXPECT_FLOAT_EQ(banner->cuePicture()->scaleY(), -1);
    const auto title = banner->title()->getBounds(banner.get());
    EXPECT_NEAR(title.x + title.width, 800 - 18, 0.5);
    const auto button = banner->button()->getBounds(banner.get());
    EXPECT_NEAR(button.x, 15, 1);
    const auto cue = banner->cuePicture()->getBounds(banner.get());
    EXPECT_NEAR(cue.x + cue.width, 800 - 14, 1);
}

TEST_F(CueCardsTest, BannerForAnUnknownCueShowsAnEmptyBattery) {
    // This id is neither in the catalogue nor among the user's charges, so both numbers fall back
    // to 0, and the zero maximum must leave the clip empty.
    auto banner = ExpiredCueComponent::create(4242);
    EXPECT_EQ(banner->chargeView()->label()->text(), "0/0");
    EXPECT_NEAR(banner->chargeView()->clip()->width(), 0, 0.01);
    EXPECT_EQ(banner->cuePicture()->texture(), picture("NoTextureTexture"));
}

} // namespace
