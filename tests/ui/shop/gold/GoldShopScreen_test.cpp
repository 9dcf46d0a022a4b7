/*
 * Drives the gold shop screen from typed code and tapped card to the credited gold, with the
 * server and the store both answered by hand. A purchase has two stages: the store takes an order
 * with a key as its payload, and when it reports the order paid, its token goes to /buyGold with
 * the same key and the applied code. The discount is checked separately through /checkDiscountCode
 * and changes the cards and the amount ordered. The table tests play event lists against the
 * discount panel, the others follow single purchases, and the last one uses the desktop store over
 * loopback HTTP. The billing service is set statically on the screen class, so the fixture sets it
 * before and clears it after each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/model/UserDataModel.h"
#include "data/remote/BackendDoubles.h"
#include "data/remote/ServerDataController.h"
#include "data/user/UserDataContext.h"
#include "engine/audio/INativeSoundCalls.h"
#include "engine/audio/NativeSoundsController.h"
#include "global/Config.h"
#include "platform/billing/DesktopBillingService.h"
#include "platform/http/HttpClient.h"
#include "support/LoopbackStore.h"
#include "support/Polling.h"
#include "ui/UiFixture.h"
#include "ui/badges/PackagedUiTest.h"
#include "ui/popups/ConfirmationPopup.h"
#include "ui/popups/NotificationPopup.h"
#include "ui/shop/MainShopScreen.h"
#include "ui/shop/gold/GoldShopScreen.h"

namespace {

// A store the test answers by hand; it records what the shop asked of it.
struct HandStore : platform::IBillingService {
    struct Order {
        std::string product;
        std::int64_t amount;
        std::string payload;
    };
    std::vector<Order> orders;
    // Set while an order is open, which makes it the open flag as well as the way to answer.
    Callback done;
    int cancels = 0;
    bool purchase(const std::string& product, std::int64_t amount, const std::string& payload,
                  Callback cb) override {
        // A second order is refused while one is open, and it is not recorded, so the size of
        // orders counts accepted orders only.
        if (done) return false;
        orders.push_back({product, amount, payload});
        done = std::move(cb);
        return true;
    }
    // Like a store, it answers a give-up later, with how the order ended.
    void cancel() override {
        // The order stays open after this. A test has to call finish to end it, which leaves room
        // for a payment that arrives after the player gave up.
        if (done) ++cancels;
    }
    bool isOpen() const override { return static_cast<bool>(done); }
    void finish(platform::BillingState state, const std::string& token = {}) {
        ASSERT_TRUE(done);
        auto cb = std::move(done);
        // Cleared before the callback runs, so the store already counts as closed if the callback
        // starts a new order. A moved-from std::function is not sure to be empty, hence the
        // explicit null.
        done = nullptr;
        cb(platform::BillingResult{state, token, {}});
    }
};

// Counts the purchase sound as the native call it becomes.
struct PurchaseSounds : INativeSoundCalls {
    int purchases = 0, clicks = 0;
    void init() override {}
    void loadSound(const std::string&, const std::filesystem::path&) override {}
    void call(const std::string& name) override {
        // Matches the start of the name only, so whatever follows the sound's name in the call
        // does not matter.
        if (name.rfind("playSuccessfulPurchase", 0) == 0) ++purchases;
        if (name.rfind("playButtonClick", 0) == 0) ++clicks;
    }
    void unloadSounds() override {}
};

class GoldShopTest : public PackagedUiTest {
protected:
    void SetUp() override {
        // The base setup comes first because the services set below replace parts of the App it
        // has prepared.
        PackagedUiTest::SetUp();
        App& app = App::_I_();
        app.sounds = std::make_shared<GlobalSoundsController>(std::make_shared<NativeSoundsController>(calls));
        // Requests go to the scripted transport, which records them and waits for the test's
        // answer; the address is not contacted.
        app.api = std::make_shared<ServerDataController>("http://127.0.0.1:8180/", transport);
        app.api->setToken(std::string("token-1"));
        // Starts the player at 1250 gold, the number that the purchase tests count from.
        app.user->updateFromVO(nlohmann::json{{"id", 100}, {"u", "Ann"}, {"g", 1250}, {"e", 24}, {"l", 9}});
        app.config->goldPacks.clear();
        // Pack 1 costs 135 and gives 100 gold; pack 2 costs 5000 and gives 500.
        for (auto [id, price, profit] : {std::tuple{1, 135, 100.0}, std::tuple{2, 5000, 500.0}}) {
            GoldDataModel m;
            m.id = id;
            m.price = price;
            m.profit = profit;
            app.config->goldPacks.push_back(std::make_shared<const GoldDataModel>(m));
        }
        GoldShopScreen::setBilling(store);
    }
    void TearDown() override {
        // Popups and screens go while the store is still set, and the static billing pointer is
        // cleared after them so that it does not carry over into the next test.
        popups->purge();
        screens->purge();
        GoldShopScreen::setBilling(nullptr);
        PackagedUiTest::TearDown();
    }
    // With overHub the main shop lies underneath, which the tests need when a back press has to
    // leave the gold shop.
    void openShop(bool overHub = false) {
        if (overHub) {
            screens->open<MainShopScreen>();
            run(0.5);
        }
        screens->open<GoldShopScreen>();
        run(0.5);
        shop = std::dynamic_pointer_cast<GoldShopScreen>(screens->getCurrentScreen());
        ASSERT_TRUE(shop);
    }
    void type(const std::string& text) { shop->panel()->input()->input()->typeText(text); }
    void pressOk() { tap(*shop->panel()->okButton()); }
    // Takes raw JSON and wraps it in the server's envelope, so a test can also send values of the
    // wrong type.
    void answer(const std::string& data) { transport->answerBody(R"({"v":3.211,"d":)" + data + "}"); }
    void answerCode(int id) { transport->answerBody(R"({"v":3.211,"err":[{"id":)" + std::to_string(id) + "}]}"); }
    void networkFailure() { transport->fail(platform::HttpFailure::InputOutput); }
    std::string path(std::size_t i) const {
        const auto& url = transport->requests.at(i).url;
        // Keeps the last part of the address with its slash, such as "/buyGold".
        return url.substr(url.rfind('/'));
    }
    std::vector<std::string> sent(const std::string& p, const std::string& field) const {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < transport->requests.size(); ++i)
            if (path(i) == p) out.push_back(transport->requests[i].field(field).value_or("<none>"));
        return out;
    }
    // The message of the notification on top, or "".
    std::string notice() {
        for (const auto& w : popups->stack())
            if (auto n = std::dynamic_pointer_cast<NotificationPopup>(w->popup())) return n->messageLabel()->text();
        return {};
    }
    // Gives null when no popup is open or when the current one is of another kind.
    std::shared_ptr<ConfirmationPopup> retryDialog() {
        auto c = popups->current();
        return c ? std::dynamic_pointer_cast<ConfirmationPopup>(c->popup()) : nullptr;
    }
    void retryOk() {
        // The dialog needs time to open before its button can take a touch, and the second wait
        // lets it close and the repeated request go out.
        run(1);
        auto d = retryDialog();
        ASSERT_TRUE(d && ServerUtils::isErrorHandled());
        tap(*d->okButton());
        run(1);
    }
    std::int64_t gold() const { return App::_I_().user->userData()->gold; }

    std::shared_ptr<PurchaseSounds> calls = std::make_shared<PurchaseSounds>();
    std::shared_ptr<ScriptedTransport> transport = std::make_shared<ScriptedTransport>();
    std::shared_ptr<HandStore> store = std::make_shared<HandStore>();
    std::shared_ptr<GoldShopScreen> shop;
};

// --- the discount check

enum class Ev { Type, Erase, Ok, Check, Amt, Code, NetFail, Retry };
// The argument depends on the event: typed text, a code to check, the raw JSON of "amt", or an
// error code. The other events leave it empty.
struct Step {
    Ev ev;
    std::string arg = {};
};
// One row of the table: the steps to play, then everything the screen must show and have sent once
// they are done.
struct DiscountCase {
    const char* name;
    std::vector<Step> steps;
    std::uint32_t tint;
    std::string text;  // "" for the plain text
    bool ok;
    std::int32_t percentage;
    std::string red;
    std::string popup;
    std::vector<std::string> codesSent;
    std::string card1Reduced;  // the 135 card's reduced price, "" when plain
};

constexpr std::uint32_t BLUE = 0x56B6D4, GREEN = 0x81C924;
const std::string INVALID = "Discount code is invalid", WRONG = "Something went wrong";

class DiscountTable : public GoldShopTest, public ::testing::WithParamInterface<DiscountCase> {};

// Plays the steps in order on a fresh screen and looks only at the final state. Each step is
// followed by a tenth of a second of frames so that its effects settle before the next.
TEST_P(DiscountTable, EventsLeadToTheState) {
    const auto& c = GetParam();
    openShop();
    for (const auto& s : c.steps) {
        switch (s.ev) {
        case Ev::Type: type(s.arg); break;
        case Ev::Erase: shop->panel()->input()->input()->pressBackspace(); break;
        case Ev::Ok: pressOk(); break;
        // Calls the screen directly, because OK is disabled while a code is applied or the field
        // is empty and a tap could not start this check.
        case Ev::Check: shop->applyDiscount(s.arg); break;
        case Ev::Amt: answer(R"({"amt":)" + s.arg + "}"); break;
        case Ev::Code: answerCode(std::stoi(s.arg)); break;
        case Ev::NetFail: networkFailure(); break;
        case Ev::Retry: retryOk(); break;
        }
        run(0.1);
    }
    const auto& panel = *shop->panel();
    EXPECT_EQ(panel.background()->tint(), c.tint);
    EXPECT_EQ(panel.textLine()->text(), c.text.empty() ? "Enter your discount code" : c.text);
    EXPECT_EQ(panel.okButton()->isEnabled(), c.ok);
    EXPECT_EQ(panel.getDiscountPercentage(), c.percentage);
    EXPECT_EQ(shop->errorLine()->text(), c.red);
    EXPECT_EQ(notice(), c.popup);
    // Shows both how many checks were sent and which codes they held, so a check refused on the
    // client leaves this list empty.
    EXPECT_EQ(sent("/checkDiscountCode", "c"), c.codesSent);
    auto card = shop->cardOf(1);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->reducedLabel()->text(), c.card1Reduced);
    // The card's height follows the reduced price, not the green panel: an applied code of 0
    // percent leaves the card plain.
    EXPECT_EQ(card->height(), c.card1Reduced.empty() ? 275 : 303);
    EXPECT_FALSE(shop->checkIndicator()) << "no check is out";
}

// The reduced prices come from the 135 card: 12 percent gives 118.8 and shows 119, 5 percent gives
// 128.25 and shows 128. Two rows differ in what they do to an applied discount: an amount of 150
// is refused with a popup and keeps the old 10 percent, while error 71 takes the discount away. In
// the network row a D is typed before the retry, yet the retry sends ABC, the code as it was when
// first sent.
INSTANTIATE_TEST_SUITE_P(
    Gold, DiscountTable,
    ::testing::Values(
        DiscountCase{"AsBuilt", {}, BLUE, "", false, 0, "", "", {}, ""},
        DiscountCase{"TypingEnablesOk", {{Ev::Type, "W"}}, BLUE, "", true, 0, "", "", {}, ""},
        DiscountCase{"ErasingDisablesOk", {{Ev::Type, "W"}, {Ev::Erase}}, BLUE, "", false, 0, "", "", {}, ""},
        DiscountCase{"Applied", {{Ev::Type, "WELCOME10"}, {Ev::Ok}, {Ev::Amt, "10"}}, GREEN, "10% discount", false,
                     10, "", "", {"WELCOME10"}, "122"},
        DiscountCase{"AppliedZero", {{Ev::Type, "A"}, {Ev::Ok}, {Ev::Amt, "0"}}, GREEN, "0% discount", false, 0, "",
                     "", {"A"}, ""},
        DiscountCase{"FractionCut", {{Ev::Type, "A"}, {Ev::Ok}, {Ev::Amt, "12.7"}}, GREEN, "12% discount", false, 12,
                     "", "", {"A"}, "119"},
        DiscountCase{"Whole", {{Ev::Type, "A"}, {Ev::Ok}, {Ev::Amt, "100"}}, GREEN, "100% discount", false, 100, "",
                     "", {"A"}, "0"},
        DiscountCase{"AppliedAfterARefusal", {{Ev::Type, "A"}, {Ev::Ok}, {Ev::Code, "68"}, {Ev::Ok}, {Ev::Amt, "5"}}, GREEN,
                     "5% discount", false, 5, "", "", {"A", "A"}, "128"},
        DiscountCase{"NegativeRefused", {{Ev::Type, "A"}, {Ev::Ok}, {Ev::Amt, "-5"}}, BLUE, "", true, 0, "", WRONG,
                     {"A"}, ""},
        DiscountCase{"InflatedRefusedKeepsTheApplied",
                     {{Ev::Type, "A"}, {Ev::Ok}, {Ev::Amt, "10"}, {Ev::Check, "A"}, {Ev::Amt, "150"}}, GREEN,
                     "10% discount", false, 10, "", WRONG, {"A", "A"}, "122"},
        DiscountCase{"TextAmtRefused", {{Ev::Type, "A"}, {Ev::Ok}, {Ev::Amt, "\"10\""}}, BLUE, "", true, 0, "",
                     WRONG, {"A"}, ""},
        DiscountCase{"Rejected68", {{Ev::Type, "A"}, {Ev::Ok}, {Ev::Code, "68"}}, BLUE, "", true, 0, INVALID, "",
                     {"A"}, ""},
        DiscountCase{"Rejected69", {{Ev::Type, "A"}, {Ev::Ok}, {Ev::Code, "69"}}, BLUE, "", true, 0,
                     "Discount code is no longer valid", "", {"A"}, ""},
        DiscountCase{"Rejected71AfterApplied",
                     {{Ev::Type, "A"}, {Ev::Ok}, {Ev::Amt, "10"}, {Ev::Check, "A"}, {Ev::Code, "71"}}, BLUE, "", true,
                     0, "Discount code has already been used", "", {"A", "A"}, ""},
        DiscountCase{"OtherCodeIsAPopup", {{Ev::Type, "A"}, {Ev::Ok}, {Ev::Code, "70"}}, BLUE, "", true, 0, "", WRONG,
                     {"A"}, ""},
        DiscountCase{"EditWhileAppliedClears", {{Ev::Type, "A"}, {Ev::Ok}, {Ev::Amt, "10"}, {Ev::Type, "B"}}, BLUE,
                     "", true, 0, "", "", {"A"}, ""},
        DiscountCase{"EditClearsTheRedLine", {{Ev::Type, "A"}, {Ev::Ok}, {Ev::Code, "68"}, {Ev::Type, "B"}}, BLUE, "",
                     true, 0, "", "", {"A"}, ""},
        DiscountCase{"OkAgainSendsTheSameCode", {{Ev::Type, "ABC"}, {Ev::Ok}, {Ev::Code, "68"}, {Ev::Ok}, {Ev::Code, "69"}},
                     BLUE, "", true, 0, "Discount code is no longer valid", "", {"ABC", "ABC"}, ""},
        DiscountCase{"EmptyCodeRefusedHere", {{Ev::Check, ""}}, BLUE, "", false, 0, INVALID, "", {}, ""},
        DiscountCase{"NetworkRetrySendsTheSameCode",
                     {{Ev::Type, "ABC"}, {Ev::Ok}, {Ev::NetFail}, {Ev::Type, "D"}, {Ev::Retry}, {Ev::Amt, "10"}},
                     GREEN, "10% discount", false, 10, "", "", {"ABC", "ABC"}, "122"}),
    [](const auto& info) { return std::string(info.param.name); });

// An answer without an amount is neither a discount nor an error. The refusal before it puts up a
// red line, so the test can see that line go while the panel stays blue with OK enabled.
TEST_F(GoldShopTest, AnswerWithoutAmtChangesNothingButTheRedLine) {
    openShop();
    type("A");
    pressOk();
    answerCode(68);
    EXPECT_EQ(shop->errorLine()->text(), INVALID);
    pressOk();
    answer("{}");
    EXPECT_EQ(shop->errorLine()->text(), "");
    EXPECT_EQ(shop->panel()->background()->tint(), BLUE);
    EXPECT_TRUE(shop->panel()->okButton()->isEnabled());
}

// The three rounds end the abandoned check with a discount, an error code and a network failure.
// None of them may reach the closed screen, open a popup or leave the error state set.
TEST_F(GoldShopTest, LeavingWhileACheckIsOutDropsItsAnswer) {
    for (int outcome = 0; outcome < 3; ++outcome) {
        SCOPED_TRACE(outcome);
        // The main shop is opened below so that back has somewhere to go and disposes of this
        // screen.
        openShop(true);
        type("A");
        pressOk();
        EXPECT_TRUE(shop->checkIndicator());
        back();
        run(1);
        EXPECT_TRUE(shop->isDisposed());
        EXPECT_FALSE(popups->loading()) << "the indicator went with the screen";
        if (outcome == 0) answer(R"({"amt":10})");
        if (outcome == 1) answerCode(15);
        if (outcome == 2) networkFailure();
        run(1);
        EXPECT_EQ(shop->panel()->getDiscountPercentage(), 0);
        EXPECT_TRUE(popups->stack().empty());
        // If this stayed true after the network failure, the shop would have raised a retry for a
        // screen that no longer exists.
        EXPECT_FALSE(ServerUtils::isErrorHandled());
        // Removes the main shop too, so each round starts from an empty stack.
        screens->purge();
    }
}

// Tapping gold inside the gold shop does nothing, not even a click. Tapping energy replaces this
// screen, so going back from there leads to the main shop.
TEST_F(GoldShopTest, GoldWidgetIsInertAndEnergyOpensItsShopDroppingThisOne) {
    openShop(true);
    tap(*shop->goldWidget());
    run(0.5);
    EXPECT_EQ(calls->clicks, 0);
    EXPECT_EQ(screens->getCurrentScreen(), shop);
    tap(*shop->energyWidget());
    run(0.5);
    EXPECT_EQ(calls->clicks, 1);
    EXPECT_TRUE(shop->isDisposed()) << "not kept under the energy shop";
    back();
    run(1);
    EXPECT_TRUE(std::dynamic_pointer_cast<MainShopScreen>(screens->getCurrentScreen())) << "back skips the gold shop";
}

TEST_F(GoldShopTest, TheShopOpensAgainWithoutTheDiscount) {
    openShop(true);
    type("A");
    pressOk();
    answer(R"({"amt":10})");
    back();
    run(1);
    // Opened without the hub because back has already returned to it.
    openShop();
    // An applied code belongs to one visit; the new screen starts at 0 percent with plain cards.
    EXPECT_EQ(shop->panel()->getDiscountPercentage(), 0);
    EXPECT_EQ(shop->cardOf(1)->reducedLabel()->text(), "");
    EXPECT_FALSE(shop->addToHistory);
}

// --- buying

TEST_F(GoldShopTest, PaidPurchaseCreditsOnceWithTheTokenCodeAndKey) {
    openShop();
    type("WELCOME10");
    pressOk();
    answer(R"({"amt":10})");
    tap(*shop->cardOf(1)->buyButton());
    ASSERT_EQ(store->orders.size(), 1u);
    EXPECT_EQ(store->orders[0].product, "goldPack-1");
    // 135 less 10 percent is 121.5, which rounds up to 122, so the amount ordered and the amount
    // shown come from the same rounding.
    EXPECT_EQ(store->orders[0].amount, 122) << "the price the card shows";
    // The payload given to the store is the purchase key. It has to come back as "pk" in the
    // credit request, which ties the two stages together.
    const std::string key = store->orders[0].payload;
    EXPECT_EQ(key.size(), 32u);
    EXPECT_TRUE(shop->isWaitingForStore());
    ASSERT_TRUE(popups->loading());
    // Tapped while the first order is still open; it must not reach the store.
    tap(*shop->cardOf(2)->buyButton());
    EXPECT_EQ(store->orders.size(), 1u) << "one purchase at a time";

    store->finish(platform::BillingState::Paid, "tok-1");
    EXPECT_FALSE(shop->isWaitingForStore());
    ASSERT_EQ(sent("/buyGold", "tk"), std::vector<std::string>{"tok-1"});
    EXPECT_EQ(sent("/buyGold", "id"), std::vector<std::string>{"1"});
    EXPECT_EQ(sent("/buyGold", "c"), std::vector<std::string>{"WELCOME10"});
    EXPECT_EQ(sent("/buyGold", "pk"), std::vector<std::string>{key});

    // The answer holds the new total, 1250 + 100, and not the difference.
    answer(R"({"g":1350,"e":24})");
    run(0.5);
    EXPECT_EQ(gold(), 1350);
    EXPECT_EQ(calls->purchases, 1);
    // Still one request after the answer: the credit is not sent a second time.
    EXPECT_EQ(sent("/buyGold", "tk").size(), 1u);
    EXPECT_FALSE(popups->loading());

    // A new press is a new purchase with a key of its own, and no code once edited away.
    type("X");
    tap(*shop->cardOf(2)->buyButton());
    ASSERT_EQ(store->orders.size(), 2u);
    EXPECT_EQ(store->orders[1].amount, 5000);
    EXPECT_NE(store->orders[1].payload, key);
    store->finish(platform::BillingState::Paid, "tok-2");
    EXPECT_EQ(sent("/buyGold", "c"), (std::vector<std::string>{"WELCOME10", ""}));
}

// The player has paid but the credit answer is lost. Only the credit request may be repeated, with
// the token and key it had before; a new order would charge the player again.
TEST_F(GoldShopTest, LostCreditAnswerIsSentAgainWithTheSameTokenAndKey) {
    openShop();
    tap(*shop->cardOf(1)->buyButton());
    store->finish(platform::BillingState::Paid, "tok-1");
    // Fails the /buyGold request, not the store's order, which is already finished.
    networkFailure();
    retryOk();
    EXPECT_EQ(sent("/buyGold", "tk"), (std::vector<std::string>{"tok-1", "tok-1"}));
    const auto keys = sent("/buyGold", "pk");
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0], keys[1]);
    EXPECT_EQ(store->orders.size(), 1u) << "the store is not asked again";
    // Only the second request is answered, so the gold and the sound show one credit for two
    // requests.
    answer(R"({"g":1350})");
    run(0.5);
    EXPECT_EQ(gold(), 1350);
    EXPECT_EQ(calls->purchases, 1);
}

// A cancelled order ends quietly: no credit request, no message, and no wait left over.
TEST_F(GoldShopTest, CancelledAtTheStoreSendsNothing) {
    openShop();
    tap(*shop->cardOf(1)->buyButton());
    store->finish(platform::BillingState::Cancelled);
    run(0.5);
    EXPECT_TRUE(sent("/buyGold", "tk").empty());
    EXPECT_FALSE(shop->isWaitingForStore());
    EXPECT_FALSE(popups->loading());
    EXPECT_TRUE(popups->stack().empty());
    EXPECT_EQ(gold(), 1250);
}

// Here the order itself failed, so no token exists and the retry has to go to the store. It
// repeats the same key and amount, so it counts as the same purchase.
TEST_F(GoldShopTest, UnreachableStoreShowsTheRetryDialogWhichOpensTheSameOrderAgain) {
    openShop();
    tap(*shop->cardOf(1)->buyButton());
    store->finish(platform::BillingState::Failed);
    EXPECT_TRUE(ServerUtils::isErrorHandled());
    EXPECT_TRUE(sent("/buyGold", "tk").empty());
    retryOk();
    ASSERT_EQ(store->orders.size(), 2u);
    EXPECT_EQ(store->orders[1].payload, store->orders[0].payload);
    EXPECT_EQ(store->orders[1].amount, 135);
    // The repeated order is open again and waits for the store like the first.
    EXPECT_TRUE(shop->isWaitingForStore());
}

// The first back press ends only the wait for the store. The screen stays until the store has
// closed the order and back is pressed again.
TEST_F(GoldShopTest, BackWhileTheStoreIsOpenGivesUpAndStays) {
    openShop(true);
    tap(*shop->cardOf(1)->buyButton());
    back();
    run(0.5);
    EXPECT_EQ(store->cancels, 1);
    EXPECT_FALSE(shop->isWaitingForStore());
    EXPECT_FALSE(popups->loading());
    EXPECT_EQ(screens->getCurrentScreen(), shop) << "only the wait closed";
    tap(*shop->cardOf(2)->buyButton());
    // The screen no longer waits, but the store still holds the old order until finish is called
    // below, so this tap adds nothing.
    EXPECT_EQ(store->orders.size(), 1u) << "no new order while the store closes the last";
    store->finish(platform::BillingState::Cancelled);
    run(0.5);
    EXPECT_TRUE(sent("/buyGold", "tk").empty());
    EXPECT_TRUE(popups->stack().empty());
    back();
    run(1);
    EXPECT_TRUE(shop->isDisposed());
}

// Giving up does not undo a payment. When the store reports the order paid after back was pressed,
// the token must still be sent and the gold credited.
TEST_F(GoldShopTest, PaidJustBeforeGivingUpIsStillCredited) {
    openShop();
    tap(*shop->cardOf(1)->buyButton());
    back();
    // Works because cancel leaves the order open, so its callback is still there to be called.
    store->finish(platform::BillingState::Paid, "tok-late");
    EXPECT_EQ(sent("/buyGold", "tk"), std::vector<std::string>{"tok-late"});
    answer(R"({"g":1350})");
    run(0.5);
    EXPECT_EQ(gold(), 1350);
}

TEST_F(GoldShopTest, CreditRefusedShowsTheShopError) {
    openShop();
    tap(*shop->cardOf(1)->buyButton());
    store->finish(platform::BillingState::Paid, "tok-1");
    // Refuses the credit with a code that ends in the general error text; gold and the purchase
    // sound must stay untouched.
    answerCode(72);
    run(0.5);
    EXPECT_EQ(notice(), WRONG);
    EXPECT_EQ(gold(), 1250);
    EXPECT_EQ(calls->purchases, 0);
}

// The whole purchase through the desktop store over loopback HTTP.
TEST_F(GoldShopTest, DesktopStorePurchaseReachesBuyGoldWithTheStoresToken) {
    testnet::LoopbackStore loopback;
    platform::HttpOptions o;
    // Plain HTTP to the local store has to be allowed explicitly for this client.
    o.allowLoopbackHttp = true;
    auto http = std::make_shared<platform::HttpClient>(o);
    std::vector<std::string> links;
    // Replaces the hand store from the fixture's setup. The link callback only notes the address
    // and reports success, so no browser opens.
    GoldShopScreen::setBilling(std::make_shared<platform::DesktopBillingService>(
        loopback.url("/store/"), http, platform::FrameClock::main(), [&links](const std::string& l) {
            links.push_back(l);
            return true;
        }));
    openShop();
    tap(*shop->cardOf(2)->buyButton());
    // A link is handed over once the order has reached the store, so its fields can be read after
    // this.
    ASSERT_TRUE(polling::pollUntil(*http, [&] { return !links.empty(); }));
    EXPECT_EQ(loopback.orderFields().at("amount"), "5000");
    EXPECT_EQ(loopback.orderFields().at("product"), "goldPack-2");
    run(1.1);
    // With the clock moved on and no HTTP request left open, the order is still unpaid, and so
    // nothing may have gone to /buyGold.
    ASSERT_TRUE(polling::pollUntil(*http, [&] { return http->pendingCount() == 0; }));
    EXPECT_TRUE(sent("/buyGold", "tk").empty()) << "pending";
    loopback.setState(R"({"state":"paid","token":"store-tok-5"})");
    // Each round moves the frame clock as well as the HTTP client, since the store's timing runs
    // on the first and its answers arrive through the second. The loop ends once the credit
    // request is out.
    ASSERT_TRUE(polling::until(
        [&] {
            run(0.25);
            http->waitForActivity(20);
            http->poll();
        },
        [&] { return !sent("/buyGold", "tk").empty(); }));
    EXPECT_EQ(sent("/buyGold", "tk"), std::vector<std::string>{"store-tok-5"});
    // The key the store received as payload is the one sent with the credit, as with the hand
    // store.
    EXPECT_EQ(sent("/buyGold", "pk"), std::vector<std::string>{loopback.orderFields().at("payload")});
    answer(R"({"g":1750})");
    run(0.5);
    // 1250 plus the 500 of pack 2.
    EXPECT_EQ(gold(), 1750);
}

} // namespace
