/*
 * Checks where the match HUD puts its controls and how the power bar's orientation is kept. The
 * parameterized test works out the expected places from the stage size alone, then compares them
 * with the measured bounds; the right-to-left cases reuse the same numbers through a mirror
 * function. The other tests build the HUD at a placeholder size and resize it, and rebuild it for
 * a second match to see that the stored orientation is picked up.
 */
#include <cmath>

#include "PoolHudFixture.h"

namespace {

// One stage size, direction and bar orientation, where 0 is the upright bar and 1 the lying one.
struct LayoutCase {
    const char* name;
    bool farsi;
    int orientation;  // power bar
    double W, H;
};

class PoolHudLayout : public PoolHudTest, public ::testing::WithParamInterface<LayoutCase> {};

// Where each control stands on the stage, by the inset rules, and that the
// right-to-left layout is the mirror image of the left-to-right one.
TEST_P(PoolHudLayout, ControlsStandOnTheirSides) {
    const LayoutCase& c = GetParam();
    if (c.farsi) setFarsi();
    buildHud({}, c.W, c.H, true);
    hud->setPowerBarOrientation(c.orientation);
    const double W = c.W, H = c.H, s = H / 720, a = W / H;
    // The side inset shrinks as the stage gets squarer. At 16:9, k is 0.7 + 1.2 * 0.1111 = 0.833,
    // so the inset is 25 * 0.833 = 20.8. At 1024 x 768, k is 0.3 and s is 1.0667, which gives 8.
    const double k = 0.7 - 1.2 * (1.66667 - a);
    // The corner buttons are centred at half the scaled header height, cut to whole pixels twice.
    // At 720 high that is 94 / 2 = 47; at 768 high, 100.27 is cut to 100 and gives 50.
    const double m = std::floor(static_cast<double>(static_cast<long long>(94 * s)) / 2);
    const bool rtl = c.farsi;
    // Places are written for the left-to-right layout and reflected for Farsi: on a stage 1280
    // wide, 0.3 * W = 384 becomes 896.
    auto mirror = [&](double ltrX) { return rtl ? W - ltrX : ltrX; };
    constexpr double tol = 1.01;

    EXPECT_EQ(hud->width(), W);
    EXPECT_EQ(hud->height(), H);
    EXPECT_EQ(App::_I_().preferences->powerBarOrientation(), c.orientation);

    // The power bar.
    const auto bar = bounds(*hud->powerBar().background());
    if (c.orientation == PowerBar::ORIENTATION_VERTICAL) {
        EXPECT_GT(bar.height, bar.width) << "a vertical bar stands upright";
        const double inner = 25 * k * s;  // from the leading edge
        EXPECT_NEAR(rtl ? W - bar.right() : bar.x, inner, tol);
        // The bottom edge depends on the bar's own height: a bar 400 high on a stage 720 high
        // would end at 0.55 * 1120 = 616.
        EXPECT_NEAR(bar.bottom(), 0.55 * (H + bar.height), tol);
    } else {
        EXPECT_GT(bar.width, bar.height);
        EXPECT_NEAR(bar.bottom(), H, tol);
        EXPECT_NEAR(centre(bar).x, mirror(0.3 * W), tol);
    }
    // The fine-aim roller on the trailing edge, as high as a vertical bar.
    const auto roller = bounds(*hud->preciseAim->background());
    EXPECT_NEAR(rtl ? roller.x : W - roller.right(), 25 * k * s, tol);
    EXPECT_NEAR(roller.bottom(), 0.55 * (H + roller.height), tol);
    // The header centred on the top edge.
    EXPECT_NEAR(hud->header->x() + hud->header->width() / 2, W / 2, 1);
    EXPECT_FLOAT_EQ(hud->header->y(), 0);
    EXPECT_FLOAT_EQ(hud->header->scaleX(), static_cast<float>(s));
    // Menu and chat buttons in the leading corners, spin in the trailing one.
    const auto menu = centre(bounds(*hud->menuBtn));
    EXPECT_NEAR(menu.x, mirror(m), tol);
    EXPECT_NEAR(menu.y, m, tol);
    ASSERT_TRUE(hud->chatBtn);
    const auto chat = centre(bounds(*hud->chatBtn));
    EXPECT_NEAR(chat.x, mirror(m), tol);
    EXPECT_NEAR(chat.y, H - m, tol);
    const auto spin = centre(bounds(*hud->spinComponent));
    EXPECT_NEAR(spin.x, mirror(W - m), tol);
    EXPECT_NEAR(spin.y, m, tol);
    // Everything inside the stage, bar and roller on opposite halves.
    for (const auto& r : {menu, chat, spin}) {
        EXPECT_GT(r.x, 0);
        EXPECT_LT(r.x, W);
    }
    if (c.orientation == PowerBar::ORIENTATION_VERTICAL) {
        // Each comparison asks whether a control stands in the left half. Different answers mean
        // opposite halves, so the check needs no mirroring.
        EXPECT_NE(centre(bar).x < W / 2, centre(roller).x < W / 2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PoolHudLayout,
    ::testing::Values(LayoutCase{"EnglishVertical169", false, 0, 1280, 720},
                      LayoutCase{"EnglishHorizontal169", false, 1, 1280, 720},
                      LayoutCase{"EnglishVertical43", false, 0, 1024, 768},
                      LayoutCase{"EnglishHorizontal43", false, 1, 1024, 768},
                      LayoutCase{"FarsiVertical169", true, 0, 1280, 720},
                      LayoutCase{"FarsiHorizontal169", true, 1, 1280, 720},
                      LayoutCase{"FarsiVertical43", true, 0, 1024, 768},
                      LayoutCase{"FarsiHorizontal43", true, 1, 1024, 768}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PoolHudTest, TheFirstLayoutIsAPlaceholderAndALocalMatchHasNoChat) {
    startMatch();
    hud = PoolHUD::create();
    // The match has to be started first, because the HUD is initialized with it. A size of 1 x 1
    // must be accepted until the real size arrives through updateSize.
    hud->initialize(*game, 1, 1);
    EXPECT_EQ(hud->width(), 1);
    EXPECT_EQ(hud->scaleFactor(), 1);
    EXPECT_FALSE(hud->chatBtn);
    // Layer order, bottom to top, as built.
    std::vector<platform::DisplayObject*> order{hud->messages.get(), hud->header.get(),
                                                hud->cuePowerBarContainer.get(), hud->preciseAim.get(),
                                                hud->menuBtn.get(), hud->spinComponent.get(), hud->chatSprite.get(),
                                                hud->waitingForOpponentMsg.get(), hud->slowConnectionIcon.get(),
                                                hud->waitingForOpponentLabel.get(), hud->ballsDistributedLabel.get()};
    // Child 0 is drawn first, at the bottom. Inserting a new layer into the HUD shifts the indices
    // above it, so this list has to change with it.
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(hud->getChildAt(static_cast<int>(i)).get(), order[i]) << i;
    hud->updateSize(1280, 720, 1);
    EXPECT_EQ(hud->width(), 1280);
}

TEST_F(PoolHudTest, RotatingTheBarStoresTheChoiceForTheNextMatch) {
    buildHud();
    EXPECT_EQ(hud->powerBar().orientation(), PowerBar::ORIENTATION_VERTICAL);
    // Rotations are in radians: the upright bar is the lying one turned a quarter turn back.
    EXPECT_NEAR(hud->cuePowerBarContainer->rotation(), -3.14159265 / 2, 1e-5);
    hud->setPowerBarOrientation(PowerBar::ORIENTATION_HORIZONTAL);
    EXPECT_EQ(App::_I_().preferences->powerBarOrientation(), 1);
    EXPECT_FLOAT_EQ(hud->cuePowerBarContainer->rotation(), 0);
    // The HUD goes before the match it listens to. The second build is given no orientation, so
    // the one it shows can only have come from the stored preference.
    hud->dispose();
    hud.reset();
    game->dispose();
    buildHud();
    EXPECT_EQ(hud->powerBar().orientation(), PowerBar::ORIENTATION_HORIZONTAL);
}
} // namespace
