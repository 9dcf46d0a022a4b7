/*
 * Checks the card that shows one chat pack, from its smallest parts up to the list renderer that
 * wraps it. A pack and the player's owned chat ids go in through updateData, which decides between
 * phrase rows and the emoji grid and between the price with its buy button and neither. A press on
 * the button comes back out as a pack id through the callback given at creation. Most card tests
 * redraw one card several times, because a recycled list row does the same and nothing of the
 * earlier pack may remain. Positions are compared with numbers worked out from the card's size.
 */
#include <cmath>
#include <memory>
#include <vector>

#include "ChatShopFixture.h"
#include "platform/controls/List.h"
#include "ui/shop/chat/ChatItemRenderer.h"
#include "ui/shop/chat/ChatPackComponent.h"
#include "ui/shop/chat/ChatRowComponent.h"
#include "ui/shop/chat/EmojiRowComponent.h"
#include "ui/shop/chat/EmojiWithBG.h"

namespace {

// Holds one card on the screen layer and records each pack id its buy callback reports, so a test
// can check both which pack was bought and how often.
class ChatCardTest : public ChatShopTest {
protected:
    void SetUp() override {
        ChatShopTest::SetUp();
        card = ChatPackComponent::create([this](std::uint32_t id) { bought.push_back(id); });
        screenLayer->addChild(card);
    }
    void TearDown() override {
        // Runs before the base class takes the application down. A test may already have disposed
        // the card itself, so a second dispose has to do no harm.
        card->dispose();
        card.reset();
        ChatShopTest::TearDown();
    }
    ChatPackComponentPtr card;
    std::vector<std::uint32_t> bought;
};

// One cell after scaling: the 100-unit emoji and its 2-unit frame, at 0.7.
constexpr float CELL = (100 + 4) * 0.7f;

// Slots are counted in column and row steps, and halves centre a short row. With CELL = 72.8, the
// fourth of four emojis has slot {1, 1} and stands at x = 1 * 82.8 and y = 1 * 111.8, under the
// middle column.
TEST_F(ChatCardTest, EmojiGridPlacesFullRowsAndCentresThePartialLastRow) {
    struct Case {
        int n;
        std::vector<std::pair<float, float>> slots;  // column slot and row of each cell
    };
    const Case cases[] = {
        {1, {{1, 0}}},
        {2, {{0.5f, 0}, {1.5f, 0}}},
        {3, {{0, 0}, {1, 0}, {2, 0}}},
        {4, {{0, 0}, {1, 0}, {2, 0}, {1, 1}}},
        {5, {{0, 0}, {1, 0}, {2, 0}, {0.5f, 1}, {1.5f, 1}}},
        {6, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}},
    };
    // One grid serves all the cases, so updateEmojis must replace the cells of the case before and
    // not add to them.
    auto grid = EmojiRowComponent::create();
    screenLayer->addChild(grid);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " emojis");
        std::vector<std::shared_ptr<const ChatDataModel>> chats;
        // Ids 5 to 10 are the fixture's six emojis, which is why no case goes beyond six.
        for (int i = 0; i < c.n; ++i) chats.push_back(App::_I_().config->chats.at(static_cast<std::uint32_t>(5 + i)));
        grid->updateEmojis(chats);
        ASSERT_EQ(grid->cells().size(), static_cast<std::size_t>(c.n));
        for (int i = 0; i < c.n; ++i) {
            const auto& cell = grid->cells()[static_cast<std::size_t>(i)];
            EXPECT_FLOAT_EQ(cell->scaleX(), 0.7f);
            EXPECT_NEAR(cell->width(), CELL, 1e-3);
            EXPECT_NEAR(cell->height(), CELL, 1e-3);
            EXPECT_NEAR(cell->x(), c.slots[static_cast<std::size_t>(i)].first * (CELL + 10), 1e-3) << "cell " << i;
            EXPECT_NEAR(cell->y(), c.slots[static_cast<std::size_t>(i)].second * (CELL + 39), 1e-3) << "cell " << i;
            ASSERT_TRUE(cell->emoji());
            EXPECT_EQ(cell->emoji()->config(), App::_I_().config->chats.at(static_cast<std::uint32_t>(5 + i))->emojiconfig);
        }
        // Three columns fill the grid's 238 units.
        if (c.n >= 3) {
            // The third cell starts at 2 * 82.8 = 165.6 and ends at 238.4, which the tolerance of
            // 0.5 accepts as 238.
            EXPECT_NEAR(grid->cells()[2]->x() + CELL, 238, 0.5);
        }
    }
    grid->dispose();
}

TEST_F(ChatCardTest, AnEmojiCellSitsInItsFrameAndAnimatesOnlyWhileItLives) {
    auto& clock = platform::FrameClock::main();
    auto cell = EmojiWithBG::create(App::_I_().config->chats.at(5)->emojiconfig);
    screenLayer->addChild(cell);
    EXPECT_FLOAT_EQ(cell->emoji()->x(), 2);
    EXPECT_FLOAT_EQ(cell->emoji()->y(), 2);
    EXPECT_FLOAT_EQ(cell->background()->width(), cell->emoji()->width() + 4);
    EXPECT_FLOAT_EQ(cell->background()->height(), cell->emoji()->height() + 4);
    ASSERT_TRUE(cell->onClock());
    // Its frames advance with the clock (emoji 1 has several pictures).
    ASSERT_GE(cell->emoji()->textures().size(), 2u);
    const int first = cell->emoji()->currentFrame();
    // Waits at most 120 ticks of 1/60, two seconds on the clock, and stops at the first change.
    // Comparing after a fixed time could meet the first frame again once the animation has gone
    // round.
    for (int i = 0; i < 120 && cell->emoji()->currentFrame() == first; ++i) clock.advanceTime(FRAME);
    EXPECT_NE(cell->emoji()->currentFrame(), first);
    cell->dispose();
    EXPECT_FALSE(cell->onClock());
    const int stopped = cell->emoji()->currentFrame();
    // Runs twice as long as the wait above, so a cell still on the clock would have had time to
    // change its picture.
    for (int i = 0; i < 240; ++i) clock.advanceTime(FRAME);
    EXPECT_EQ(cell->emoji()->currentFrame(), stopped);
}

// One known emoji is enough to turn the whole pack into a grid, and its phrases then become cells
// too. The mixed pack {1, 5, 2, 6} gives no rows but four cells, two of which hold a phrase. Ids
// the catalogue lacks are dropped and have no say in the choice.
TEST_F(ChatCardTest, PhrasePacksShowRowsAndPacksWithAnEmojiShowTheGrid) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> ids;
        bool emoji;
        std::vector<std::string> rows;   // the phrase rows, in order
        std::size_t cells;               // the grid's cells
        std::size_t phraseCells;         // of which phrases written on the frame
    };
    const Case cases[] = {
        {"phrases", {1, 2, 3}, false, {"Hello!", "Good luck", "Nice shot!"}, 0, 0},
        {"emojis", {5, 6, 7, 8}, true, {}, 4, 0},
        {"mixed", {1, 5, 2, 6}, true, {}, 4, 2},
        {"unknown ids are left out", {1, 999, 3}, false, {"Hello!", "Nice shot!"}, 0, 0},
        {"an unknown id does not make an emoji pack", {999, 4}, false, {"Thanks"}, 0, 0},
        {"nothing known", {998, 999}, false, {}, 0, 0},
    };
    // Each case redraws the same card, as a recycled row does.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        card->updateData(pack(1, c.ids), {});
        EXPECT_EQ(card->isEmojiPack(), c.emoji);
        EXPECT_EQ(card->emojiGrid()->visible(), c.emoji);
        ASSERT_EQ(card->rows().size(), c.rows.size());
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            const auto& row = card->rows()[i];
            EXPECT_EQ(row->label()->text(), c.rows[i]);
            EXPECT_EQ(row->parent(), card.get());
            EXPECT_FLOAT_EQ(row->x(), (265 - 240) / 2.0f);
            // Rows are 37 high with a gap of 7, a step of 44, so the first three stand at y = 50,
            // 94 and 138.
            EXPECT_FLOAT_EQ(row->y(), 50 + static_cast<float>(i) * (37 + 7));
        }
        ASSERT_EQ(card->emojiGrid()->cells().size(), c.cells);
        std::size_t phrases = 0;
        for (const auto& cell : card->emojiGrid()->cells()) phrases += cell->phrase() != nullptr;
        EXPECT_EQ(phrases, c.phraseCells);
        // Only the cards' own children are shown: no rows left behind by an earlier pack.
        std::size_t rowChildren = 0;
        // Counts the rows among the card's real children, since rows() could be right while an
        // older row was still attached and drawn.
        for (int i = 0; i < static_cast<int>(card->numChildren()); ++i)
            rowChildren += dynamic_cast<ChatRowComponent*>(card->getChildAt(i).get()) != nullptr;
        EXPECT_EQ(rowChildren, c.rows.size());
    }
    EXPECT_FLOAT_EQ(card->emojiGrid()->x(), (265 - 238) / 2.0f);
    EXPECT_FLOAT_EQ(card->emojiGrid()->y(), 50);
}

// Ownership is a match between the pack's chat ids and the owned ids, and a single match is
// enough. The catalogue plays no part: 999 counts as owned although no such chat is known there.
TEST_F(ChatCardTest, OneOwnedChatMakesThePackOwnedAndEveryRedrawDecidesAfresh) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> ids, owned;
        bool isOwned;
    };
    const Case cases[] = {
        {"none owned", {1, 2, 3}, {4, 5}, false},
        {"one of three owned", {1, 2, 3}, {2}, true},
        {"all owned", {1, 2, 3}, {3, 1, 2}, true},
        // The card recycled for a pack the player does not own shows its price again.
        {"back to not owned", {5, 6}, {1, 2, 3}, false},
        {"an owned id the catalogue lacks", {5, 999}, {999}, true},
        {"owned pack ids are not chat ids", {4}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        card->updateData(pack(7, c.ids, 250), c.owned);
        EXPECT_EQ(card->isOwned(), c.isOwned);
        EXPECT_EQ(card->price()->visible(), !c.isOwned);
        EXPECT_EQ(card->buyButton()->visible(), !c.isOwned);
        // The price text is compared only while the price is shown; for an owned pack its content
        // does not matter.
        if (!c.isOwned) {
            EXPECT_EQ(card->price()->text()->text(), "250");
        }
    }
}

TEST_F(ChatCardTest, ThePriceStandsCentredOverTheBuyButtonNearTheCardsFoot) {
    // A one-digit and a five-digit price differ in width, so the second pass shows that the price
    // is centred again after its text changes.
    for (int price : {5, 12345}) {
        card->updateData(pack(2, {1}, price), {});
        const auto& btn = card->buyButton();
        const auto& gold = card->price();
        EXPECT_NEAR(btn->x() + btn->width() / 2, 265 / 2.0f, 1.0);
        EXPECT_NEAR(btn->y() + btn->height(), 464 - 17, 1e-3);
        EXPECT_FLOAT_EQ(gold->y(), 370);
        EXPECT_NEAR(gold->x() + gold->width() / 2, btn->x() + btn->width() / 2, 1.0) << price;
        // The price stays above the button.
        EXPECT_LE(gold->y() + gold->height(), btn->y()) << price;
    }
    EXPECT_FLOAT_EQ(card->width(), 265);
    EXPECT_FLOAT_EQ(card->height(), 464);
}

TEST_F(ChatCardTest, TheBuyButtonBuysThePackShownNowOnceAndWithOneClick) {
    // If each redraw added another listener to the button, the single tap below would report pack
    // 3 five times and click five times.
    for (int i = 0; i < 5; ++i) card->updateData(pack(3, {1, 2}), {});
    tap(*card->buyButton());
    EXPECT_EQ(sounds->clicks, 1);
    EXPECT_EQ(bought, (std::vector<std::uint32_t>{3}));
    // Recycled for another pack: the press buys that pack only.
    card->updateData(pack(4, {5, 6}), {});
    tap(*card->buyButton());
    EXPECT_EQ(sounds->clicks, 2);
    EXPECT_EQ(bought, (std::vector<std::uint32_t>{3, 4}));
    // Owned now: the hidden button buys nothing, also when its old action would have.
    card->updateData(pack(4, {5, 6}), {6});
    // The event is sent directly, since a hidden button cannot be pressed; this proves that the
    // action itself is gone and not merely out of reach.
    card->buyButton()->dispatchEventWith(platform::Button::TRIGGERED);
    EXPECT_EQ(bought, (std::vector<std::uint32_t>{3, 4}));
}

TEST_F(ChatCardTest, EmojiCellsLeaveTheClockWhenTheCardTurnsToPhrasesOrIsDisposed) {
    card->updateData(pack(1, {5, 6, 7}), {});
    // A copy of the vector, whose shared pointers keep the old cells alive after the card has
    // dropped them, so their clock state can still be asked.
    std::vector<EmojiWithBGPtr> cells = card->emojiGrid()->cells();
    ASSERT_EQ(cells.size(), 3u);
    for (auto& c : cells) EXPECT_TRUE(c->onClock());
    card->updateData(pack(2, {1, 2}), {});
    for (auto& c : cells) EXPECT_FALSE(c->onClock());
    card->updateData(pack(1, {5, 6, 7}), {});
    cells = card->emojiGrid()->cells();
    card->dispose();
    for (auto& c : cells) EXPECT_FALSE(c->onClock());
}

// What does not fit is hidden, not left out: rows() still holds all nine. The seventh row ends at
// 50 + 6 * 44 + 37 = 351, above the price at 370, while the eighth would end at 395.
TEST_F(ChatCardTest, RowsAndCellsThatDoNotFitAboveThePriceAreNotShown) {
    std::vector<std::int32_t> many;
    for (int i = 0; i < 9; ++i) many.push_back(1 + i % 4);
    card->updateData(pack(1, many), {});
    ASSERT_EQ(card->rows().size(), 9u);
    int shown = 0;
    for (const auto& row : card->rows()) {
        if (!row->visible()) continue;
        ++shown;
        EXPECT_LE(row->y() + row->height(), 370);
    }
    EXPECT_EQ(shown, 7);  // (370 - 50 + 7) / 44
    std::vector<std::int32_t> emojis;
    for (int i = 0; i < 11; ++i) emojis.push_back(5 + i % 6);
    card->updateData(pack(2, emojis), {});
    shown = 0;
    for (const auto& cell : card->emojiGrid()->cells()) shown += cell->visible();
    // The third grid row ends at about 50 + 2 * 111.8 + 72.8 = 346.4. A fourth would end near 458,
    // below the top of the price, so the last two of the eleven cells stay hidden.
    EXPECT_EQ(shown, 9);  // three rows of three
}

TEST_F(ChatCardTest, APhraseRowCentresItsTextAndDrawsLongTextSmaller) {
    auto row = ChatRowComponent::create();
    screenLayer->addChild(row);
    row->updateData("Hi");
    const auto& l = row->label();
    EXPECT_FLOAT_EQ(l->scaleX(), 1);
    // 120 and 18.5 are the middle of the 240 by 37 row background.
    EXPECT_NEAR(l->x() + l->width() / 2, 120, 0.5);
    EXPECT_NEAR(l->y() + l->height() / 2, 18.5, 1.0);
    row->updateData("A phrase far too long to stand on one row of the card");
    EXPECT_LT(l->scaleX(), 1);
    EXPECT_LE(l->width(), 240);
    EXPECT_NEAR(l->x() + l->width() / 2, 120, 0.5);
    // Short again: full size.
    row->updateData("Hi");
    // The smaller scale must not stick: a row reused for a short phrase has to go back to 1 before
    // its text is measured and centred.
    EXPECT_FLOAT_EQ(l->scaleX(), 1);
    EXPECT_FLOAT_EQ(row->background()->width(), 240);
    EXPECT_FLOAT_EQ(row->background()->height(), 37);
    row->dispose();
}

// The renderers share one owned list with the test. Changing that list redraws nothing by itself;
// the cards pick it up when refreshRenderers has them filled again.
TEST_F(ChatCardTest, TheRendererDrawsFromTheSharedOwnedListAtEachFill) {
    auto owned = std::make_shared<std::vector<std::int32_t>>();
    auto list = platform::List::create();
    list->setListLayout(platform::ListLayout::Horizontal);
    list->setSize(1280, 500);
    list->setItemSize(265, 464);
    list->setItemRendererFactory([owned] { return ChatItemRenderer::create(owned, [](std::uint32_t) {}); });
    list->setItems({std::make_shared<const ChatPackDataModel>(pack(1, {1, 2})),
                    std::make_shared<const ChatPackDataModel>(pack(2, {5, 6}))});
    screenLayer->addChild(list);
    list->validate();
    // Asks the list for its cards at each call, so the checks after the refresh do not rely on the
    // earlier cards still being in use.
    auto cards = [&] {
        std::vector<ChatPackComponentPtr> out;
        for (auto& r : list->activeRenderers()) out.push_back(std::dynamic_pointer_cast<ChatItemRenderer>(r)->card());
        return out;
    };
    ASSERT_EQ(cards().size(), 2u);
    // The list's rows are as tall as the list: each card stands in the middle of its row.
    EXPECT_FLOAT_EQ(list->activeRenderers()[0]->width(), 265);
    // The list is 500 high and the card 464, which leaves (500 - 464) / 2 = 18 above it.
    EXPECT_FLOAT_EQ(cards()[0]->y(), 18);
    EXPECT_FLOAT_EQ(cards()[0]->x(), 0);
    for (auto& c : cards()) EXPECT_FALSE(c->isOwned());
    owned->push_back(6);
    list->refreshRenderers();
    list->validate();
    EXPECT_FALSE(cards()[0]->isOwned());
    EXPECT_TRUE(cards()[1]->isOwned());
    list->dispose();
}

} // namespace
