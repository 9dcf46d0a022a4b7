// The friend-limit shop's card and list tile: price and buy only against a
// known current pack of a smaller capacity, and the buy button's pack id.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../../UiFixture.h"

#include "engine/friends/FriendsManager.h"
#include "ui/shop/friendslots/FriendSlotLayout.h"
#include "ui/shop/friendslots/FriendSlotsItemRenderer.h"

namespace {

// Runs the card and the tile without the shop screen. The card takes the player's pack from
// FriendsManager, so a test sets that pack before it calls updateData or validate.
class FriendSlotCards : public UiTest {
protected:
    // An empty optional becomes a null pointer, which is how the friends list says that the
    // current pack is not known yet. The assertion needs a function returning void and leaves only
    // this helper.
    void setCurrentPack(std::optional<FriendSlotDataModel> pack) {
        auto friends = FriendsManager::instance();
        ASSERT_TRUE(friends);
        friends->friendsList->currentSlotPack =
            pack ? std::make_shared<const FriendSlotDataModel>(*pack) : nullptr;
    }
    std::vector<std::uint32_t> bought;
};

// Checks the rule twice for each case: once as the static offersPurchase and once through what a
// built card shows. With a current capacity of 30, a pack of 30 is refused and one of 31 is
// offered, so the comparison is strict.
TEST_F(FriendSlotCards, PriceAndBuyOnlyWhenTheCurrentPackIsKnownAndSmaller) {
    struct Case {
        const char* what;
        std::optional<FriendSlotDataModel> current;
        std::int32_t capacity;
        bool offered;
    };
    // The values are pack id, capacity and price in gold.
    const FriendSlotDataModel thirty{2, 30, 100};
    const std::vector<Case> cases = {
        {"current pack not known yet", std::nullopt, 50, false},
        {"smaller than the current pack", thirty, 20, false},
        {"equal to the current pack", thirty, 30, false},
        {"larger than the current pack", thirty, 31, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setCurrentPack(c.current);
        const FriendSlotDataModel pack{4, c.capacity, 700};
        EXPECT_EQ(FriendSlotLayout::offersPurchase(c.current ? &*c.current : nullptr, pack), c.offered);
        auto card = FriendSlotLayout::create([this](std::uint32_t id) { bought.push_back(id); });
        stage->addChild(card);
        card->updateData(pack);
        EXPECT_EQ(card->title()->text(), std::to_string(c.capacity) + " FRIENDS LIMIT");
        EXPECT_TRUE(card->picture()->visible());
        EXPECT_EQ(card->price()->visible(), c.offered);
        EXPECT_EQ(card->buyButton()->visible(), c.offered);
        // The price text is filled in even when the price is hidden, so this holds in all four
        // cases.
        EXPECT_EQ(card->price()->text()->text(), "700");
        // The list is shared by the cases, so it is emptied before the tap that it has to judge.
        bought.clear();
        tap(*card->buyButton());
        EXPECT_EQ(bought, c.offered ? std::vector<std::uint32_t>{4} : std::vector<std::uint32_t>{})
            << "a hidden button takes no touch";
        // Taken off the stage so that the next case's card is the one under the tap.
        card->removeFromParent(true);
    }
}

TEST_F(FriendSlotCards, TheTitleReadsInFarsiToo) {
    setFarsi();
    setCurrentPack(FriendSlotDataModel{2, 30, 100});
    auto card = FriendSlotLayout::create(nullptr);
    stage->addChild(card);
    card->updateData(FriendSlotDataModel{3, 60, 300});
    EXPECT_EQ(card->title()->text(), "60 " + App::_I_().languages->STRINGS().foldPackage);
    // Guards the check above: if the Farsi text equalled the English one, a card that ignored the
    // language would pass as well.
    EXPECT_NE(App::_I_().languages->STRINGS().foldPackage, "FRIENDS LIMIT");
    // Without a purchase action the press only clicks.
    tap(*card->buyButton());
    EXPECT_EQ(sounds->clicks, 1);
    card->removeFromParent(true);
}

// A tile is given a second pack, as a list does when it reuses a renderer. The card object must
// stay the same while its buy button reports the new id, 5 after 3.
TEST_F(FriendSlotCards, TheTileRedrawsItsCardForEachPack) {
    setCurrentPack(FriendSlotDataModel{2, 30, 100});
    auto tile = FriendSlotsItemRenderer::create([this](std::uint32_t id) { bought.push_back(id); });
    stage->addChild(tile);
    tile->assign(std::make_shared<const FriendSlotDataModel>(FriendSlotDataModel{3, 60, 300}), 0, nullptr);
    // The assigned pack reaches the card on validation, so the card is read only after it.
    tile->validate();
    ASSERT_TRUE(tile->card());
    EXPECT_EQ(tile->width(), FriendSlotLayout::WIDTH);
    EXPECT_EQ(tile->height(), FriendSlotLayout::HEIGHT);
    tap(*tile->card()->buyButton());
    auto first = tile->card();
    tile->assign(std::make_shared<const FriendSlotDataModel>(FriendSlotDataModel{5, 90, 900}), 1, nullptr);
    tile->validate();
    EXPECT_EQ(tile->card(), first) << "one card per tile";
    tap(*tile->card()->buyButton());
    EXPECT_EQ(bought, (std::vector<std::uint32_t>{3, 5}));
    tile->removeFromParent(true);
}

} // namespace
