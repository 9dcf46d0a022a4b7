// The avatar shop's card and grid tile: the state table against the owned
// list and the player's current avatar, and what a press of the button runs.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../UiFixture.h"

#include "data/user/UserDataContext.h"
#include "ui/shop/avatar/AvatarComponent.h"
#include "ui/shop/avatar/AvatarItemRenderer.h"
#include "ui/shop/avatar/IAvatarsDiels.h"

namespace {

// Records every deal a card asks for and keeps its success callback.
struct RecordingDeals : IAvatarsDiels {
    struct Call {
        std::string deal;
        std::uint32_t id;
        std::function<void()> success;
    };
    std::vector<Call> calls;
    void buy(std::uint32_t id, std::function<void()> success) override { calls.push_back({"buy", id, success}); }
    void equip(std::uint32_t id, std::function<void()> success) override { calls.push_back({"equip", id, success}); }
};

class AvatarCards : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        deals = std::make_shared<RecordingDeals>();
    }
    AvatarComponentPtr card(std::uint32_t id, std::int32_t price, const std::vector<std::uint32_t>& owned) {
        auto c = AvatarComponent::create(deals);
        stage->addChild(c);
        c->updateData(AvatarDataModel{id, price}, owned);
        return c;
    }
    void setCurrentAvatar(std::uint32_t id) { App::_I_().user->userData()->avatarID = id; }
    std::shared_ptr<RecordingDeals> deals;
};

TEST_F(AvatarCards, TheStateFollowsTheOwnedListAndTheCurrentAvatar) {
    using State = AvatarComponent::State;
    struct Case {
        const char* what;
        std::vector<std::uint32_t> owned;
        std::uint32_t current, id;
        State state;
        const char* button;
        const char* deal;  // what a press runs; "" for nothing but the click
    };
    const std::vector<Case> cases = {
        {"not owned", {1, 2}, 1, 7, State::NotOwned, "buy-btn", "buy"},
        {"nothing owned yet", {}, 1, 1, State::NotOwned, "buy-btn", "buy"},
        {"current", {1, 2, 7}, 7, 7, State::Current, "owned-btn", ""},
        {"usable", {1, 2, 7}, 2, 7, State::Usable, "use-btn", "equip"},
        {"current missing from the owned list", {1, 2}, 7, 7, State::NotOwned, "buy-btn", "buy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        deals->calls.clear();
        setCurrentAvatar(c.current);
        auto k = card(c.id, 250, c.owned);
        EXPECT_EQ(AvatarComponent::stateOf(c.id, c.owned, c.current), c.state);
        EXPECT_EQ(k->state(), c.state);
        EXPECT_EQ(k->button()->name(), c.button);
        EXPECT_EQ(k->price()->visible(), c.state == State::NotOwned);
        EXPECT_EQ(k->price()->text()->text(), "250");
        const int clicksBefore = sounds->clicks;
        tap(*k->button());
        EXPECT_EQ(sounds->clicks, clicksBefore + 1) << "every state's button clicks";
        if (std::string(c.deal).empty()) {
            EXPECT_TRUE(deals->calls.empty());
        } else {
            ASSERT_EQ(deals->calls.size(), 1u);
            EXPECT_EQ(deals->calls[0].deal, c.deal);
            EXPECT_EQ(deals->calls[0].id, c.id);
        }
        k->removeFromParent(true);
    }
}

TEST_F(AvatarCards, ASuccessTakesThePressedActionOffUntilTheNextRedraw) {
    setCurrentAvatar(1);
    auto k = card(4, 100, {1});
    tap(*k->button());
    ASSERT_EQ(deals->calls.size(), 1u);
    // A failure reports nothing: the action stays and can be pressed again.
    tap(*k->button());
    ASSERT_EQ(deals->calls.size(), 2u);
    deals->calls[1].success();
    EXPECT_FALSE(k->hasAction());
    tap(*k->button());
    EXPECT_EQ(deals->calls.size(), 2u) << "after the success the button does nothing";
    // The shop's refresh after the purchase: now owned, the card equips.
    k->updateData(AvatarDataModel{4, 100}, {1, 4});
    EXPECT_EQ(k->state(), AvatarComponent::State::Usable);
    tap(*k->button());
    ASSERT_EQ(deals->calls.size(), 3u);
    EXPECT_EQ(deals->calls[2].deal, "equip");
    // A late success of the first press leaves the new action alone.
    deals->calls[0].success();
    EXPECT_TRUE(k->hasAction());
    k->removeFromParent(true);
    // A success after the card is gone does nothing.
    k.reset();
    deals->calls[2].success();
}

TEST_F(AvatarCards, ACardWhoseShopIsGoneRunsNothing) {
    setCurrentAvatar(1);
    auto k = card(4, 100, {});
    deals.reset();
    tap(*k->button());
    EXPECT_EQ(sounds->clicks, 1) << "no shop to call: the press only clicks";
    k->removeFromParent(true);
}

TEST_F(AvatarCards, TheTileShowsItsItemAgainstTheSharedOwnedList) {
    setCurrentAvatar(2);
    auto owned = std::make_shared<std::vector<std::uint32_t>>(std::vector<std::uint32_t>{2});
    auto tile = AvatarItemRenderer::create(deals, owned);
    stage->addChild(tile);
    tile->assign(std::make_shared<const AvatarDataModel>(AvatarDataModel{2, 300}), 0, nullptr);
    tile->validate();
    ASSERT_TRUE(tile->card());
    EXPECT_EQ(tile->width(), AvatarComponent::WIDTH);
    EXPECT_EQ(tile->height(), AvatarComponent::HEIGHT);
    EXPECT_EQ(tile->card()->state(), AvatarComponent::State::Current);
    // The shop replaces the list whole; the tile's next redraw reads the new one.
    *owned = {};
    tile->refresh();
    tile->validate();
    EXPECT_EQ(tile->card()->state(), AvatarComponent::State::NotOwned);
    // Recycled for another avatar, the same card shows it.
    auto first = tile->card();
    tile->assign(std::make_shared<const AvatarDataModel>(AvatarDataModel{9, 80}), 1, nullptr);
    tile->validate();
    EXPECT_EQ(tile->card(), first);
    EXPECT_EQ(tile->card()->avatarId(), 9u);
    EXPECT_EQ(tile->card()->price()->text()->text(), "80");
    tile->removeFromParent(true);
}

} // namespace
