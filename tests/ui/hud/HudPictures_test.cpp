// The match HUD laid out on its packaged pictures, in both directions and
// both screen shapes: the places its layout fixes only hold together when
// the pictures have the sizes that layout implies.
#include <algorithm>
#include <cmath>

#include "PoolHudFixture.h"
#include "data/model/ChatDataModel.h"
#include "data/model/UserDataModel.h"
#include "data/user/UserDataContext.h"
#include "global/Config.h"
#include "platform/display/TextureBase.h"
#include "ui/component/UIImages.h"
#include "ui/hud/HUDHeader.h"
#include "ui/hud/MessageLog.h"
#include "ui/hud/TurnTimer.h"

namespace {

// One stage shape and reading direction. The name becomes the suffix of the generated test's name,
// and w and h are the stage size given to the HUD.
struct ShapeCase {
    const char* name;
    bool farsi;
    double w, h;
};

class HudPictures : public PoolHudTest, public ::testing::WithParamInterface<ShapeCase> {
protected:
    void build(bool withMessenger = false) {
        // The language is chosen before the HUD is built, so that the very first layout already
        // runs in the right direction.
        if (GetParam().farsi) setFarsi();
        buildHud({}, GetParam().w, GetParam().h, withMessenger);
    }
    // The comparisons are strict, so rectangles that merely share an edge count as apart: one
    // ending at x = 100 does not overlap one starting there.
    static bool overlap(const platform::Rectangle& a, const platform::Rectangle& b) {
        return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
    }
    // The rows a list shows, on the stage.
    std::vector<platform::Rectangle> rowBounds(platform::List& list) {
        // Validating makes the list lay out its rows now instead of on a later frame. The sort
        // lets callers compare neighbours from top to bottom whatever order the renderers are kept
        // in.
        list.validate();
        std::vector<platform::Rectangle> out;
        for (auto& r : list.activeRenderers()) out.push_back(bounds(*r));
        std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.y < b.y; });
        return out;
    }
    // The count is checked first because an empty list would pass the loop unnoticed. A failed
    // ASSERT_EQ leaves this helper only, not the test that called it. The 0.01 margins absorb
    // rounding.
    void expectRowsApartAndShown(platform::List& list, std::size_t count, const char* what) {
        const auto rows = rowBounds(list);
        ASSERT_EQ(rows.size(), count) << what;
        const auto box = bounds(list);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (i) {
                EXPECT_GE(rows[i].y, rows[i - 1].bottom() - 0.01) << what << " row " << i << " runs under row " << i - 1;
            }
            EXPECT_LE(rows[i].bottom(), box.bottom() + 0.01) << what << " row " << i << " is cut by its list";
            EXPECT_GE(rows[i].y, -0.01) << what << " row " << i;
            EXPECT_LE(rows[i].bottom(), GetParam().h + 0.01) << what << " row " << i << " runs off the screen";
        }
    }
};

TEST_P(HudPictures, TheDialShowsBelowTheTopEdgeAroundItsSeconds) {
    build();
    auto& timer = *hud->header->turnTimeBar();
    const auto dial = bounds(*timer.background());
    const auto bar = bounds(*timer.bar());
    // The text goes in before the label is measured, so the bounds are those of two digits.
    timer.setText("20");
    const auto seconds = bounds(*timer.label());
    // Layout numbers are given for a stage 720 high. Each shape here has that height, so s is 1
    // and the dial may reach down to 94.5.
    const double s = GetParam().h / 720;
    // The dial reaches down past its seconds and stays within the header.
    EXPECT_GT(dial.bottom(), seconds.y + seconds.height * 0.8);
    EXPECT_LE(dial.bottom(), 94 * s + 0.5);
    EXPECT_GT(bar.bottom(), seconds.y) << "the bar must show at a full turn";
    // Centred on the header's middle.
    EXPECT_NEAR(dial.x + dial.width / 2, GetParam().w / 2, 1);
}

TEST_P(HudPictures, AvatarsSlotsAndNamesStandApart) {
    build();
    auto& h = *hud->header;
    for (int side = 0; side < 2; ++side) {
        const auto avatar = bounds(*h.avatar(side));
        // The side is read from where the avatar stands, not from its index, so the name check
        // also holds in the mirrored layout.
        const bool onLeft = avatar.x < GetParam().w / 2;
        // This side's own slot row and the one nearest the avatar on the other side.
        for (int row = 0; row < 2; ++row)
            for (std::size_t i = 0; i < h.pBallsHolders(row).size(); ++i)
                EXPECT_FALSE(overlap(avatar, bounds(*h.pBallsHolders(row)[i])))
                    << "avatar " << side << " and slot " << i << " of row " << row;
        const auto name = bounds(*h.nameLabel(side));
        if (onLeft) {
            EXPECT_GE(name.x, avatar.right() - 0.01) << "name " << side << " starts inside its avatar";
        } else {
            EXPECT_LE(name.right(), avatar.x + 0.01) << "name " << side << " ends inside its avatar";
        }
        const auto& slots = h.pBallsHolders(side);
        for (std::size_t i = 1; i < slots.size(); ++i)
            EXPECT_FALSE(overlap(bounds(*slots[i - 1]), bounds(*slots[i]))) << "slots " << i - 1 << " and " << i;
    }
    // An icon lies inside its slot: 2 in and 1 down.
    const auto slot = UIImages::texture("ball_holder");
    // The icon's offset counts against the slot's size: in a slot 30 wide, an icon may be at most
    // 28 wide.
    for (int b = 1; b <= 15; ++b) {
        const auto icon = UIImages::texture("ballicon-" + std::to_string(b));
        ASSERT_TRUE(icon && slot);
        EXPECT_LE(2 + icon->width(), slot->width()) << b;
        EXPECT_LE(1 + icon->height(), slot->height()) << b;
    }
}

TEST_P(HudPictures, MenuRowsStandApartAndExitShows) {
    build();
    hud->openMenu();
    ASSERT_TRUE(hud->inGameMenu);
    expectRowsApartAndShown(*hud->inGameMenu, 5, "menu");
}

TEST_P(HudPictures, QuickChatRowsStandApartOnTheScreen) {
    App& app = App::_I_();
    // Each phrase needs an entry in the configuration as well as its id in the player's own list,
    // because the chat list leaves out ids the configuration lacks. Both are filled before the
    // list is opened.
    for (std::uint32_t id = 1; id <= 6; ++id) {
        auto c = std::make_shared<ChatDataModel>();
        c->id = id;
        c->text = "Phrase " + std::to_string(id);
        app.config->chats[id] = c;
    }
    app.user->userData()->chats = {1, 2, 3, 4, 5, 6};
    build(true);
    hud->openQuickChat();
    ASSERT_TRUE(hud->chatList);
    expectRowsApartAndShown(*hud->chatList, 6, "chat");
}

TEST_P(HudPictures, NoticesStandOnAnOpaquePlate) {
    build();
    hud->notify("Ava is breaking");
    ASSERT_TRUE(hud->messages->bg()->visible());
    const auto plate = bounds(*hud->messages->bg());
    // The plate reaches down over the table's bottom rail and off the screen.
    EXPECT_GT(plate.bottom(), GetParam().h);
    // So nothing of the rail may show through its stretched middle.
    const auto tex = UIImages::texture("cups_bg");
    ASSERT_TRUE(tex);
    const auto& base = *tex->base();
    const auto& px = base.pendingPixels();
    // Pixels take four bytes each. The size is asserted because the loop below indexes the buffer
    // directly and would read past its end if the pixels had been dropped.
    ASSERT_EQ(px.size(), static_cast<std::size_t>(base.width() * base.height() * 4)) << "pixels kept headless";
    // The stretched cell: 2 x 2 at half the width less 1, 5 down.
    const auto& r = tex->regionPixels();
    for (int y = 5; y < 7; ++y)
        for (int x = static_cast<int>(r.width / 2) - 1; x < static_cast<int>(r.width / 2) + 1; ++x) {
            // The texture is a region of a larger base, so the region's origin is added first.
            // With a base 100 wide and a region 40 wide at (10, 20), x runs over 19 and 20; the
            // first pixel is (25 * 100 + 29) * 4 = 10116, and its alpha is byte 10119.
            const std::size_t at = (static_cast<std::size_t>(r.y + y) * base.width() + static_cast<std::size_t>(r.x + x)) * 4;
            EXPECT_GE(px[at + 3], 250) << "the notice plate lets the table show through at " << x << ", " << y;
        }
}

// Both directions are paired with both shapes. The height stays at 720, so only the width changes
// between 16:9 and 4:3.
INSTANTIATE_TEST_SUITE_P(Shapes, HudPictures,
                         ::testing::Values(ShapeCase{"English16x9", false, 1280, 720},
                                           ShapeCase{"English4x3", false, 960, 720},
                                           ShapeCase{"Farsi16x9", true, 1280, 720},
                                           ShapeCase{"Farsi4x3", true, 960, 720}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
