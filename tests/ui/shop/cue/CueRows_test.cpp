/*
 * Puts single cue rows on the stage and checks what they show and which deal a press starts, with
 * no shop screen around them. A case sets the player's current cue, feeds the row a cue and a
 * small record through updateData, then compares state, button, texts and the log kept by the
 * deals double. The current cue has to be set before the draw, since the state is worked out from
 * it together with the charge. The last tests cover the mirrored layout and the list renderer that
 * wraps a row.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CueShopSupport.h"
#include "ui/shop/cue/CueItemRenderer.h"
#include "ui/shop/cue/PremiumCueComponent.h"
#include "ui/shop/cue/StandartCueComponent.h"

namespace {

using State = CueShopRow::State;

// Shorthand for what a player holds of one cue. The optionals keep a missing entry apart from a
// zero: {} is not owned, {0} is owned but empty, and {nullopt, 5} is five shards of a cue that is
// not owned.
struct Record {
    Record() = default;
    // Left implicit so that a table line can write {5} or {0, 2} in place of a Record.
    Record(std::optional<std::int32_t> c, std::optional<std::int32_t> s = std::nullopt) : charge(c), shards(s) {}
    std::optional<std::int32_t> charge;  // absent: not owned
    std::optional<std::int32_t> shards;  // absent: no shards entry
};

// An absent field adds no map entry at all. Writing 0 instead would turn "not owned" into "owned
// with charge 0", which is a different state.
UserCueDataModel recordOf(std::uint32_t id, const Record& r) {
    UserCueDataModel m;
    if (r.charge) m.cues[static_cast<std::int32_t>(id)] = *r.charge;
    if (r.shards) m.cueShards[static_cast<std::int32_t>(id)] = *r.shards;
    // Another cue's entries never change this row.
    m.cues[9999] = 0;
    m.cueShards[9999] = 4;
    return m;
}

class CueRowsTest : public CueShopTest {
protected:
    // The row starts without a cue and goes on the stage so that taps can reach it. A test that
    // builds rows in a loop has to remove each one itself.
    template <class Row>
    std::shared_ptr<Row> row() {
        auto r = Row::create(std::nullopt, deals);
        stage->addChild(r);
        return r;
    }
    // A press on what the row shows at its trailing end.
    void press(platform::DisplayObject& o) { tap(o); }
    // Names a button by comparing its up texture with the four known pictures. An unknown texture
    // gives "?", so a failed comparison prints names instead of pointers.
    std::string pictureOf(const platform::ImageButton& b) const {
        for (const char* name : {"recharge-btn", "owned-btn", "use-btn", "buy-btn"})
            if (b.upTexture() == picture(name)) return name;
        return "?";
    }
};

TEST_F(CueRowsTest, StandardRowFollowsItsStateTable) {
    struct Case {
        const char* what;
        std::uint32_t id;
        Record record;
        // Current cue of the player. Being equal to id gives Current only while the charge is
        // above 0; at 0 the row is Depleted even for the current cue.
        std::int32_t cueCrr;
        State state;
        const char* button;    // nullptr: the requirement box
        const char* lines;     // the box's two lines
        const char* deal;      // what a press starts ("" : nothing)
        bool charge;           // battery and recharge cost shown
        const char* battery;
    };
    // For cue 7 an unowned row shows the full 8/8, and a charge of -3 is shown as 0/8. Cue 1 goes
    // through the same states but shows no battery or recharge cost in any of them.
    const std::vector<Case> cases = {
        {"not owned, no shards entry", 7, {}, 9, State::NotOwned, nullptr, "Level 3\nShard 0/20", "", true, "8/8"},
        {"not owned, shards held", 7, {std::nullopt, 5}, 9, State::NotOwned, nullptr, "Level 3\nShard 5/20", "", true,
         "8/8"},
        {"charge 0", 7, {0, 2}, 9, State::Depleted, "recharge-btn", "", "recharge 7", true, "0/8"},
        {"charge below 0", 7, {-3}, 9, State::Depleted, "recharge-btn", "", "recharge 7", true, "0/8"},
        {"current with charge 0", 7, {0}, 7, State::Depleted, "recharge-btn", "", "recharge 7", true, "0/8"},
        {"charge 1, not current", 7, {1}, 9, State::Usable, "use-btn", "", "equip 7", true, "1/8"},
        {"current", 7, {5}, 7, State::Current, "owned-btn", "", "", true, "5/8"},
        {"cue 1 owned and current", 1, {1}, 1, State::Current, "owned-btn", "", "", false, ""},
        {"cue 1 usable", 1, {1}, 7, State::Usable, "use-btn", "", "equip 1", false, ""},
        {"cue 1 charge 0", 1, {0}, 1, State::Depleted, "recharge-btn", "", "recharge 1", false, ""},
        {"cue 1 not owned", 1, {}, 7, State::NotOwned, nullptr, "Level 0\nShard 0/0", "", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each case, so that an expected "" means this press started nothing.
        deals->calls.clear();
        me().cueCrr = c.cueCrr;
        auto r = row<StandartCueComponent>();
        // Rows are recycled: the previous cue's state must not survive.
        r->updateData(cueOf(9), recordOf(9, {1}));
        r->updateData(cueOf(c.id), recordOf(c.id, c.record));
        EXPECT_EQ(r->state(), c.state);
        // The choice holds both the button and the requirement box. Exactly one of them shows, and
        // the choice takes touches only while it is the button.
        const auto& choice = *r->choice();
        EXPECT_EQ(choice.showsButton(), c.button != nullptr);
        EXPECT_EQ(choice.requirements()->visible(), c.button == nullptr);
        EXPECT_EQ(choice.touchable(), c.button != nullptr);
        if (c.button) {
            EXPECT_EQ(pictureOf(*choice.button()), c.button);
        } else {
            EXPECT_EQ(choice.requirements()->label()->text(), c.lines);
        }
        EXPECT_EQ(r->battery()->visible(), c.charge);
        EXPECT_EQ(r->rechargeCost()->visible(), c.charge);
        if (c.charge) {
            EXPECT_EQ(r->battery()->label()->text(), c.battery);
            // The expected cost is three times the id, so cue 7 shows 21.
            EXPECT_EQ(r->rechargeCost()->valueLabel()->text(), std::to_string(c.id * 3));
        }
        EXPECT_EQ(r->extraTime()->text(), "+" + std::to_string(cueOf(c.id).time) + " seconds");

        // A click may be counted by either sound double, and neither is reset between cases, so
        // the sum before the press serves as the base.
        const int clicks = sounds->clicks + named->count("playButtonClick");
        // Both branches are cast to the common base because the conditional operator needs one
        // type for its result.
        press(c.button ? static_cast<platform::DisplayObject&>(*choice.button())
                       : static_cast<platform::DisplayObject&>(*choice.requirements()));
        EXPECT_EQ(deals->last(), c.deal);
        // last() shows just the newest call, so the size check is what catches a press that starts
        // two deals.
        EXPECT_LE(deals->calls.size(), 1u);
        // Every button clicks, the owned one only clicks; the box is silent.
        EXPECT_EQ(sounds->clicks + named->count("playButtonClick") - clicks, c.button ? 1 : 0);
        stage->removeChild(r.get());
    }
}

// Differs from the standard table in that an unowned cue is sold directly: there is a buy button
// instead of a requirement box, held shards change nothing, and battery and recharge cost show in
// every state.
TEST_F(CueRowsTest, PremiumRowFollowsItsStateTable) {
    struct Case {
        const char* what;
        Record record;
        std::int32_t cueCrr;
        State state;
        const char* button;
        const char* deal;
        const char* battery;
    };
    const std::vector<Case> cases = {
        {"not owned", {}, 7, State::NotOwned, "buy-btn", "buy 1001", "10/10"},
        {"not owned with shards", {std::nullopt, 3}, 7, State::NotOwned, "buy-btn", "buy 1001", "10/10"},
        {"charge 0", {0}, 7, State::Depleted, "recharge-btn", "recharge 1001", "0/10"},
        {"current with charge 0", {0}, 1001, State::Depleted, "recharge-btn", "recharge 1001", "0/10"},
        {"charge 1, not current", {1}, 7, State::Usable, "use-btn", "equip 1001", "1/10"},
        {"current", {6}, 1001, State::Current, "owned-btn", "", "6/10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        deals->calls.clear();
        me().cueCrr = c.cueCrr;
        auto r = row<PremiumCueComponent>();
        // Drawn unowned first, so the visible price and the lowered buy button have to be undone
        // when the next cue is owned.
        r->updateData(cueOf(1002), recordOf(1002, {}));
        r->updateData(cueOf(1001), recordOf(1001, c.record));
        EXPECT_EQ(r->state(), c.state);
        EXPECT_EQ(pictureOf(*r->button()), c.button);
        EXPECT_TRUE(r->battery()->visible());
        EXPECT_TRUE(r->rechargeCost()->visible());
        EXPECT_EQ(r->battery()->label()->text(), c.battery);
        const bool owned = c.state != State::NotOwned;
        EXPECT_EQ(r->price()->visible(), !owned);
        // Measured in the row's own coordinates, so the bounds can be compared with the row
        // constants.
        const auto button = r->button()->getBounds(r.get());
        if (owned) {
            // Without a price above it, the button stands in the vertical middle of the row.
            EXPECT_NEAR(button.y + button.height / 2, CueShopRow::HEIGHT / 2, 1);
        } else {
            EXPECT_EQ(r->price()->text()->text(), "250");
            EXPECT_FLOAT_EQ(button.y + button.height, CueShopRow::HEIGHT - PremiumCueComponent::BUY_BOTTOM);
            // The price stands centred above the lowered button.
            const auto price = r->price()->getBounds(r.get());
            EXPECT_LE(price.y + price.height, button.y + 1);
            EXPECT_NEAR(price.x + price.width / 2, button.x + button.width / 2, 1.5);
        }
        press(*r->button());
        EXPECT_EQ(deals->last(), c.deal);
        stage->removeChild(r.get());
    }
}

TEST_F(CueRowsTest, ASuccessDetachesThePressedActionUntilTheNextRedraw) {
    me().cueCrr = 9;
    for (bool premium : {false, true}) {
        SCOPED_TRACE(premium ? "premium" : "standard");
        deals->calls.clear();
        const std::uint32_t id = premium ? 1001 : 7;
        std::shared_ptr<CueShopRow> r;
        // Fetched once and pressed after each redraw, so the test relies on the row updating this
        // button in place instead of building a new one.
        platform::DisplayObject* button = nullptr;
        if (premium) {
            auto p = row<PremiumCueComponent>();
            button = p->button().get();
            r = p;
        } else {
            auto s = row<StandartCueComponent>();
            button = s->choice()->button().get();
            r = s;
        }
        r->updateData(cueOf(id), recordOf(id, {1}));
        // A failure leaves the action: the next press asks again.
        press(*button);
        press(*button);
        // An assertion, because calls.back() below must not run on an empty log.
        ASSERT_EQ(deals->calls.size(), 2u);
        // A success detaches it before the shop applies the answer.
        deals->calls.back().success();
        press(*button);
        EXPECT_EQ(deals->calls.size(), 2u);
        // The shop's redraw attaches the action of the new state.
        me().cueCrr = static_cast<std::int32_t>(id);
        // Charge 0 makes the new state Depleted although the cue is now current. The expected deal
        // thus changes from equip to recharge, and a leftover action would show in the log.
        r->updateData(cueOf(id), recordOf(id, {0}));
        press(*button);
        ASSERT_EQ(deals->calls.size(), 3u);
        EXPECT_EQ(deals->last(), "recharge " + std::to_string(id));
        // Disposed, the row starts nothing.
        r->dispose();
        press(*button);
        EXPECT_EQ(deals->calls.size(), 3u);
        stage->removeChild(r.get());
        me().cueCrr = 9;
    }
}

TEST_F(CueRowsTest, FarsiRowsAreMirroredWithTheirOwnTexts) {
    useFarsi();
    const auto& s = App::_I_().languages->STRINGS();
    // Both labels end in their own space, so the number can follow directly.
    ASSERT_EQ(s.level, "سطح ");
    ASSERT_EQ(s.shards, "قطعه ");
    me().cueCrr = 9;
    auto standard = row<StandartCueComponent>();
    standard->updateData(cueOf(7), recordOf(7, {std::nullopt, 2}));
    auto premium = row<PremiumCueComponent>();
    premium->updateData(cueOf(1001), recordOf(1001, {}));
    EXPECT_EQ(standard->choice()->requirements()->label()->text(), "سطح 3\nقطعه 2/20");
    const std::string time = standard->extraTime()->text();
    const std::string tail = "ثانیه";
    // Guards the unsigned subtraction below, which would wrap around for a text shorter than the
    // tail.
    ASSERT_GE(time.size(), tail.size());
    // Sizes and offsets count bytes, not letters, on both sides, so the cut falls exactly where
    // the word begins.
    EXPECT_EQ(time.substr(time.size() - tail.size()), tail);
    EXPECT_EQ(pictureOf(*premium->button()), "buy-btn");
    EXPECT_EQ(premium->button()->upTexture(), picture("buy-btn"));
    for (CueShopRow* r : {static_cast<CueShopRow*>(standard.get()), static_cast<CueShopRow*>(premium.get())}) {
        // The cue at the right end, mirrored; the trailing part at the left.
        const auto cue = r->cuePicture()->getBounds(r);
        EXPECT_NEAR(cue.x + cue.width, CueShopRow::WIDTH - CueComponent::MARGIN, 1);
        // A negative horizontal scale is what flips the picture.
        EXPECT_LT(r->cuePicture()->scaleX(), 0);
        const auto stats = r->statsBlock()->getBounds(r);
        EXPECT_LT(stats.x + stats.width, cue.x);
        const auto clock = r->clock()->getBounds(r), time = r->extraTime()->getBounds(r);
        EXPECT_LT(time.x, clock.x);
    }
    const auto box = standard->choice()->getBounds(standard.get());
    // The inset is measured from the left edge here, because that is the trailing end of a
    // mirrored row.
    EXPECT_FLOAT_EQ(box.x, CueShopRow::TRAILING_INSET);
    const auto buy = premium->button()->getBounds(premium.get());
    EXPECT_FLOAT_EQ(buy.x, CueShopRow::TRAILING_INSET);
}

TEST_F(CueRowsTest, TheRendererBuildsOneRowAndRedrawsItFromTheSharedRecord) {
    // Shared with the renderer, so a change made here reaches the row on its next refresh without
    // being handed over again.
    auto record = std::make_shared<UserCueDataModel>();
    int built = 0;
    // Wraps the standard row factory to count its calls; assigning and refreshing must leave the
    // count at 1.
    auto kind = [&built](std::weak_ptr<ICuesDeals> d) {
        ++built;
        return CueItemRenderer::standard()(std::move(d));
    };
    auto r = CueItemRenderer::create(kind, deals, record);
    EXPECT_EQ(built, 1);
    EXPECT_FLOAT_EQ(r->width(), CueShopRow::WIDTH);
    EXPECT_FLOAT_EQ(r->height(), CueShopRow::HEIGHT);
    // Until a cue is assigned there is nothing to show, so the row stays hidden.
    EXPECT_FALSE(r->row()->visible());
    me().cueCrr = 9;
    r->assign(std::any(App::_I_().config->standCues[1]), 1, nullptr);  // cue 7
    r->validate();
    auto& row = static_cast<StandartCueComponent&>(*r->row());
    EXPECT_TRUE(row.visible());
    EXPECT_EQ(row.state(), State::NotOwned);
    // The shop's record changes; a refresh redraws from it.
    record->cues[7] = 4;
    // Charge 4 with cue 9 as the current one turns cue 7 from NotOwned into Usable. validate()
    // follows so that the redraw is done before the state is read.
    r->refresh();
    r->validate();
    EXPECT_EQ(row.state(), State::Usable);
    EXPECT_EQ(built, 1);
    int changes = 0;
    r->addEventListener("change", [&](platform::Event&) { ++changes; });
    r->setSelected(true);
    EXPECT_EQ(changes, 1);
}

} // namespace
