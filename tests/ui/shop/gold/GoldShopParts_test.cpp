/*
 * Checks the pieces of the gold shop apart from its screen: the price card, the discount panel,
 * the table of discount errors and the list renderer. A card is given a function that returns the
 * current percentage and asks it when its data is updated, so tests change a local number and
 * redraw. The panel works by callbacks, one for an entered code and one for clearing, and
 * PanelTest connects the second back to the panel to close the loop. No server takes part; answers
 * are played by direct calls.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/remote/ServerError.h"
#include "lang/LanguageManager.h"
#include "platform/controls/List.h"
#include "ui/UiFixture.h"
#include "ui/popups/NotificationPopup.h"
#include "ui/shop/gold/DiscountErrorCodes.h"
#include "ui/shop/gold/DiscountPanel.h"
#include "ui/shop/gold/GoldShopItemRenderer.h"
#include "ui/shop/gold/GoldShopRow.h"

namespace {

const Strings& texts() { return App::_I_().languages->STRINGS(); }

// Fields not set here keep the model's defaults. The profit is the amount of gold that the card
// shows.
GoldDataModel pack(std::int32_t id, std::int32_t price, double profit) {
    GoldDataModel m;
    m.id = id;
    m.price = price;
    m.profit = profit;
    return m;
}

class GoldParts : public UiTest {
protected:
    void addChildTo(const platform::DisplayObjectPtr& o) { screenLayer->addChild(o); }
};

// The reduced price is price times (100 - percentage) / 100, with halves going up: 135 at 10
// percent is 12150 / 100 = 121.5 and shows 122. The largest 32-bit price times 99 does not fit in
// 32 bits, so that case proves the product is computed in a wider type.
TEST_F(GoldParts, ReducedPriceRoundsHalvesUpAndShowsOnTheCard) {
    struct Case {
        std::int32_t price, percentage;
        bool discounted;
        const char* reduced;
    };
    const Case cases[] = {
        {135, 10, true, "122"},   // 121.5 goes up
        {1, 50, true, "1"},       // 0.5 goes up
        {101, 50, true, "51"},    // 50.5
        {999, 15, true, "849"},   // 849.15
        {2147483647, 1, true, "2126008811"},  // 2126008810.53, beyond 32 bits while computed
        {100, 100, true, "0"},
        {135, 0, false, ""},
    };
    for (const auto& c : cases) {
        std::int32_t p = c.percentage;
        // The first argument is the buy action, not needed here; the second is the query that
        // hands the card its percentage.
        auto row = GoldShopRow::create(nullptr, [&p] { return p; });
        row->updateData(pack(3, c.price, 500));
        SCOPED_TRACE(std::to_string(c.price) + " at " + std::to_string(c.percentage));
        EXPECT_EQ(row->isDiscounted(), c.discounted);
        EXPECT_EQ(row->reducedLabel()->text(), c.reduced);
        EXPECT_EQ(row->reducedLabel()->visible(), c.discounted);
        EXPECT_EQ(row->strike()->visible(), c.discounted);
        // The reduced price line adds 28 to the plain height of 275.
        EXPECT_EQ(row->height(), c.discounted ? 303 : 275);
        // The full price stays in its own label even under a discount, where the strike crosses it
        // out.
        EXPECT_EQ(row->priceLabel()->text(), std::to_string(c.price));
    }
}

// One card is redrawn at 0, 10 and again 0 percent. The return to 0 matters most: the button
// offset must not add up, and the old reduced text must not stay behind.
TEST_F(GoldParts, DiscountMovesTheBuyButtonDown28AndGoesWithThePercentage) {
    std::int32_t p = 0;
    std::vector<std::int32_t> bought;
    auto row = GoldShopRow::create([&](std::int32_t id) { bought.push_back(id); }, [&p] { return p; });
    row->updateData(pack(4, 135, 1000));
    const float plainY = row->buyButton()->y();
    EXPECT_EQ(row->amountLabel()->text(), "1000");
    // Changing the number alone does not redraw the card; the next updateData call reads it
    // through the query.
    p = 10;
    row->updateData(pack(4, 135, 1000));
    EXPECT_FLOAT_EQ(row->buyButton()->y(), plainY + 28);
    EXPECT_EQ(row->reducedLabel()->text(), "122");
    // The strike lies over the number of the price line.
    const auto strike = row->strike()->getBounds(row.get()), number = row->priceLabel()->getBounds(row.get());
    // The strike must reach at least from the left to the right edge of the number, measured in
    // the card's own coordinates.
    EXPECT_LE(strike.x, number.x);
    EXPECT_GE(strike.x + strike.width, number.x + number.width);
    p = 0;
    row->updateData(pack(4, 135, 1000));
    EXPECT_FLOAT_EQ(row->buyButton()->y(), plainY);
    EXPECT_EQ(row->reducedLabel()->text(), "");

    addChildTo(row);
    tap(*row->buyButton());
    EXPECT_EQ(bought, std::vector<std::int32_t>{4});

    // Without a query the card never shows a discount; a fraction of gold stays as it is.
    auto plain = GoldShopRow::create(nullptr, nullptr);
    plain->updateData(pack(1, 135, 12.5));
    EXPECT_FALSE(plain->isDiscounted());
    EXPECT_EQ(plain->amountLabel()->text(), "12.5");
}

TEST_F(GoldParts, PercentageOfACheckIsAFiniteNumberFrom0To100CutDown) {
    struct Case {
        // Raw JSON text, so that a case can also hold a string, null, a boolean or an array.
        const char* amt;
        std::optional<std::int32_t> percentage;
    };
    const Case cases[] = {
        {"10", 10},         {"12.7", 12},       {"100", 100},          {"0", 0},
        {"99.999", 99},     {"-1", std::nullopt}, {"-0.5", std::nullopt}, {"100.5", std::nullopt},
        {"101", std::nullopt}, {"1e300", std::nullopt}, {"-1e300", std::nullopt}, {"\"10\"", std::nullopt},
        {"null", std::nullopt}, {"true", std::nullopt}, {"[10]", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DiscountPanel::percentageOf(nlohmann::json::parse(c.amt)), c.percentage) << c.amt;
}

// Only the first code of an error decides. {71, 68} reads as 71, while {15, 68} is no discount
// error although 68 comes second. An empty list of codes falls back to the unknown error text.
TEST_F(GoldParts, DiscountErrorTable) {
    struct Case {
        std::vector<std::int32_t> codes;
        std::string text;
        bool discountError;
    };
    const std::vector<Case> cases = {
        {{68}, texts().invalidDiscountCode, true}, {{69}, texts().codeNoLongerValid, true},
        {{71, 68}, texts().codeHasBeenUsed, true}, {{70}, texts().errorUnknown, false},
        {{-1}, texts().errorUnknown, false},        {{}, texts().errorUnknown, false},
        {{15, 68}, texts().errorUnknown, false},
    };
    for (const auto& c : cases) {
        ServerError e;
        e.errorCodes = c.codes;
        EXPECT_EQ(DiscountErrorCodes::isDiscountError(e), c.discountError) << c.text;
        EXPECT_EQ(DiscountErrorCodes::errorMsg(e.firstCode()), c.text);
    }
    EXPECT_EQ(texts().codeNoLongerValid, "Discount code is no longer valid");

    ServerError e;
    e.errorCodes = {68};
    DiscountErrorCodes::showError(e);
    // The popup is given a second to open before the stack is inspected.
    run(1);
    ASSERT_EQ(popups->stack().size(), 1u);
    auto shown = std::dynamic_pointer_cast<NotificationPopup>(popups->stack()[0]->popup());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->messageLabel()->text(), "Discount code is invalid");
}

// The panel alone, its clear action wired as the screen wires it.
class PanelTest : public GoldParts {
protected:
    void build() {
        panel = DiscountPanel::create([this](const std::string& code) { applied.push_back(code); },
                                      [this] {
                                          ++clears;
                                          // Runs only after an edit or a check, when panel has
                                          // been assigned; the lambda reads the member at that
                                          // time, not while create is still running.
                                          panel->invalidDiscountCode();
                                      });
        addChildTo(panel);
    }
    void type(const std::string& text) { panel->input()->input()->typeText(text); }
    // Removes one character, as the key would.
    void erase() { panel->input()->input()->pressBackspace(); }
    // Compares the four outward signs of the panel's state together, so a step that changes one of
    // them and forgets another is caught.
    void expectState(std::uint32_t tint, const std::string& text, bool ok, std::int32_t percentage) {
        EXPECT_EQ(panel->background()->tint(), tint);
        EXPECT_EQ(panel->textLine()->text(), text);
        EXPECT_EQ(panel->okButton()->isEnabled(), ok);
        EXPECT_EQ(panel->getDiscountPercentage(), percentage);
    }
    DiscountPanelPtr panel;
    std::vector<std::string> applied;
    int clears = 0;
};

// Walks one panel through typing, sending, an applied code, an edit and a refusal. An applied code
// turns the panel green and disables OK; any of the ways back makes it blue again and drops the
// percentage to 0.
TEST_F(PanelTest, StatesFollowEditsAndAnswers) {
    build();
    const std::string plain = "Enter your discount code";
    EXPECT_EQ(panel->width(), 918);
    EXPECT_EQ(panel->height(), 70);
    expectState(0x56B6D4, plain, false, 0);
    tap(*panel->okButton());
    EXPECT_TRUE(applied.empty()) << "disabled as built";

    type("W");
    expectState(0x56B6D4, plain, true, 0);
    // With the field empty again, there is no code to send and OK goes back to disabled.
    erase();
    expectState(0x56B6D4, plain, false, 0);
    type("ELCOME10");
    tap(*panel->okButton());
    EXPECT_EQ(applied, std::vector<std::string>{"ELCOME10"});

    panel->updateDiscount(15);
    expectState(0x81C924, "15% discount", false, 15);
    // Measured against the count just before the edit, so clears from earlier steps do not matter.
    const int before = clears;
    type("X");
    EXPECT_EQ(clears, before + 1);
    expectState(0x56B6D4, plain, true, 0);

    // Zero percent still counts as applied: the panel is green with OK disabled, so the percentage
    // alone cannot tell whether a code is in force.
    panel->updateDiscount(0);
    expectState(0x81C924, "0% discount", false, 0);
    panel->invalidDiscountCode();
    // OK is enabled because the text is still in the field and can be sent again.
    expectState(0x56B6D4, plain, true, 0);
}

TEST_F(PanelTest, CodeIsTwentyLettersOrDigitsLeftToRightAndTheButtonTrails) {
    for (bool farsi : {false, true}) {
        if (farsi) setFarsi();
        build();
        SCOPED_TRACE(farsi ? "farsi" : "english");
        const auto ok = panel->okButton()->getBounds(panel.get());
        const auto field = panel->input()->input()->getBounds(panel.get());
        // The hyphen, exclamation mark, underscore and space are dropped while the letters and the
        // digit around them get through, with their case unchanged.
        type("ab-c!d_9 ZZ");
        EXPECT_EQ(panel->code(), "abcd9ZZ");
        // Seven characters are already in the field, so 13 of these 30 fit before the limit of 20.
        type(std::string(30, 'q'));
        EXPECT_EQ(panel->code().size(), 20u);
        // A code reads left to right in both languages, even though the panel itself is laid out
        // the other way round in Farsi.
        EXPECT_FALSE(panel->input()->isRtl());
        if (farsi) EXPECT_LT(ok.x + ok.width, field.x) << "OK on the left in right to left";
        else EXPECT_GT(ok.x, field.x + field.width);
        EXPECT_GE(ok.x, 0);
        EXPECT_LE(ok.x + ok.width, 918);
        // The next round builds its own panel in the other language, so this one leaves the stage
        // first.
        panel->removeFromParent(true);
    }
}

TEST_F(PanelTest, FarsiAppliedTextHoldsTheWordBetweenTheMarks) {
    setFarsi();
    build();
    panel->updateDiscount(15);
    // U+200F marks the start of right-to-left text and U+200E the return to left-to-right, so the
    // number and percent sign keep their place beside the Farsi word.
    EXPECT_EQ(panel->textLine()->text(), "15% \u200F" + texts().discount + "\u200E");
    EXPECT_EQ(DiscountPanel::appliedText(7, "discount", false), "7% discount");
}

// Three cards in a real list, first plain and then at 50 percent. Renderers keep the height of a
// discounted card throughout, so the list does not move when a discount comes or goes.
TEST_F(GoldParts, RenderersRedrawFromThePercentageAndCentreTheCards) {
    std::int32_t p = 0;
    auto list = platform::List::create();
    list->setListLayout(platform::ListLayout::Horizontal);
    list->setItemSize(GoldShopRow::WIDTH, GoldShopRow::DISCOUNT_HEIGHT);
    list->setGap(7);
    list->setPadding(7);
    // The extra 14 is the padding of 7 above and below.
    list->setSize(1000, GoldShopRow::DISCOUNT_HEIGHT + 14);
    // Each renderer gets the same query on p, so one refresh of the list brings a new percentage
    // to all cards.
    list->setItemRendererFactory([&p] { return GoldShopItemRenderer::create(nullptr, [&p] { return p; }); });
    std::vector<std::any> items;
    for (int id = 1; id <= 3; ++id)
        items.emplace_back(std::make_shared<const GoldDataModel>(pack(id, 100 * id, 50 * id)));
    list->setItems(items);
    addChildTo(list);
    list->validate();
    auto rows = list->activeRenderers();
    ASSERT_EQ(rows.size(), 3u);
    const auto row = [&](std::size_t i) { return std::dynamic_pointer_cast<GoldShopItemRenderer>(rows[i])->row(); };
    EXPECT_EQ(row(1)->priceLabel()->text(), "200");
    // One card width of 185 and the gap of 7 separate neighbours.
    EXPECT_FLOAT_EQ(rows[1]->x() - rows[0]->x(), 185 + 7);
    EXPECT_FLOAT_EQ(row(0)->y(), 14) << "a plain card in the middle of the renderer";

    p = 50;
    // The items themselves have not changed, so the list has to be told to redraw its renderers.
    list->refreshRenderers();
    list->validate();
    for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(row(i)->isDiscounted());
    EXPECT_EQ(row(2)->reducedLabel()->text(), "150");
    // A discounted card fills the renderer's height, so the offset of (303 - 275) / 2 = 14 is
    // gone.
    EXPECT_FLOAT_EQ(row(0)->y(), 0);
}

} // namespace
