/*
 * Drives the complete cue shop screen against a scripted transport: taps go in through the stage,
 * and the resulting requests are read back by index and answered by hand. No reply comes until a
 * test calls answer, answerCodes or transport->fail, so the test decides what happens while a
 * request is out. Opening the shop sends the load as request 0, which is why the first deal is
 * request 1. After a tap or a reply, run() moves the clock on so that popups and screen changes
 * can finish. The checks then compare the rows, the screen's own cue record and the player's data,
 * which are updated separately.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "CueShopSupport.h"
#include "data/remote/BackendDoubles.h"
#include "data/remote/ServerDataController.h"
#include "platform/controls/List.h"
#include "ui/popups/ConfirmationPopup.h"
#include "ui/popups/NotificationPopup.h"
#include "ui/cue/CueShopLink.h"
#include "ui/cue/ExpiredCueComponent.h"
#include "ui/shop/ShopLinks.h"
#include "ui/shop/cue/CueItemRenderer.h"
#include "ui/shop/cue/CueShopScreen.h"
#include "ui/shop/cue/CuesInformationPopup.h"
#include "ui/shop/cue/PremiumCueComponent.h"
#include "ui/shop/cue/StandartCueComponent.h"

namespace {

using State = CueShopRow::State;

// The screen the shop was opened from.
struct BelowScreen : BaseScr {
    // In the history, so that going back from the shop has a screen to return to. The tests also
    // open this type over the shop to cover it.
    BelowScreen() { addToHistory = true; }
    void initialize() override {}
};

class CueShopScreenTest : public CueShopTest {
protected:
    // The base fixture comes first because the services used here are set up by it. The api is
    // built on the scripted transport, so the requests end up in its log, and the gold, energy and
    // current cue are the starting values the tests compare with.
    void SetUp() override {
        CueShopTest::SetUp();
        loadHud();
        App::_I_().api = std::make_shared<ServerDataController>("http://127.0.0.1:8180/", transport);
        App::_I_().api->setToken(std::string("token-1"));
        me().gold = 500;
        me().energy = 20;
        me().cueCrr = 1;
    }
    // The opener is static and would outlive the test, so it is cleared first. Popups go before
    // screens because a popup can sit inside a screen, and the base fixture goes last because the
    // purges still use its managers.
    void TearDown() override {
        CueShopLink::setOpener(nullptr);
        popups->purge();
        screens->purge();
        CueShopTest::TearDown();
    }
    // Loading moves forward with the frame clock, so frames are stepped by hand until the progress
    // reaches 1. The limit of 2000 frames, about 33 seconds of clock time, keeps a stuck load from
    // hanging the test.
    void loadHud() {
        auto& assets = *App::_I_().assets;
        assets.enqueue(std::vector<std::string>{"assets/hud", "assets/icons"});
        bool loaded = false;
        assets.loadQueue([&](double r) { loaded = r >= 1; });
        for (int i = 0; i < 2000 && !loaded; ++i) platform::FrameClock::main().advanceTime(1.0 / 60);
    }
    // Leaves the shop open with its load request still unanswered; a test has to answer that one
    // before the reply to any later request. A null result is reported with EXPECT, since ASSERT
    // cannot be used in a function that returns a value.
    std::shared_ptr<CueShopScreen> open() {
        screens->open<BelowScreen>();
        screens->open<CueShopScreen>();
        run(0.1);
        auto s = std::dynamic_pointer_cast<CueShopScreen>(screens->getCurrentScreen());
        EXPECT_TRUE(s);
        return s;
    }
    // The answer to the oldest open request: a user object.
    void answer(const nlohmann::json& d) { transport->answerBody(nlohmann::json{{"v", 3.211}, {"d", d}}.dump()); }
    // The failure form of the reply: {21} becomes a list with one object whose id is 21, under
    // "err", and there is no "d".
    void answerCodes(std::vector<int> codes) {
        nlohmann::json err = nlohmann::json::array();
        for (int c : codes) err.push_back({{"id", c}});
        transport->answerBody(nlohmann::json{{"v", 3.211}, {"err", err}}.dump());
    }
    // Last part of the url with its slash. at() throws for a request that was not sent, instead of
    // reading past the log.
    std::string path(std::size_t i) const {
        const auto& url = transport->requests.at(i).url;
        return url.substr(url.rfind('/'));
    }
    std::size_t sent() const { return transport->requests.size(); }
    // A missing field reads as "", the same as an empty one.
    std::string fieldOf(std::size_t i, const char* key) const {
        return transport->requests.at(i).field(key).value_or("");
    }
    // The row that shows cue `id` in its list, or null.
    CueShopRow* rowOf(platform::List& list, std::uint32_t id) {
        list.validate();
        for (auto& r : list.activeRenderers()) {
            auto* renderer = dynamic_cast<CueItemRenderer*>(r.get());
            if (renderer && renderer->cue() && renderer->cue()->id == id) return renderer->row().get();
        }
        return nullptr;
    }
    // Null when no popup is open and also when the top one is of another kind, so it serves to
    // check that the dialog has closed.
    std::shared_ptr<ConfirmationPopup> confirmation() {
        auto top = popups->current();
        return top ? std::dynamic_pointer_cast<ConfirmationPopup>(top->popup()) : nullptr;
    }
    // Switches to the premium tab first if needed, because a list that is off the stage cannot be
    // tapped. The longer run lets the confirmation finish opening. A failed ASSERT leaves just
    // this helper, not the calling test.
    void pressBuy(CueShopScreen& s, std::uint32_t id) {
        if (!s.premiumShown()) {
            tap(*s.premiumTab());
            run(0.1);
        }
        auto* row = dynamic_cast<PremiumCueComponent*>(rowOf(*s.premiumList(), id));
        ASSERT_TRUE(row);
        tap(*row->button());
        run(1);
    }
    // Created with the fixture object, before SetUp passes it to the api, so both share one
    // request log.
    std::shared_ptr<ScriptedTransport> transport = std::make_shared<ScriptedTransport>();
};

TEST_F(CueShopScreenTest, LoadsTheCuesOnceAndShowsTheRecordOnEveryRow) {
    auto s = open();
    ASSERT_EQ(sent(), 1u);
    EXPECT_EQ(path(0), "/getUserCues");
    EXPECT_TRUE(popups->loading()) << "the indicator takes touches until the answer";
    // Before the answer every standard row asks for its requirements and every premium row sells.
    for (std::uint32_t id : {1u, 7u, 9u}) EXPECT_EQ(rowOf(*s->standardList(), id)->state(), State::NotOwned);
    EXPECT_EQ(rowOf(*s->premiumList(), 1001)->state(), State::NotOwned);
    EXPECT_EQ(rowOf(*s->premiumList(), 1002)->state(), State::NotOwned);

    // Cue 1 has charge 1 and is current, cue 7 has charge 0 and cue 1002 has charge 3, giving
    // Current, Depleted and Usable. Cue 9 gets shards but no charge, so it stays unowned and shows
    // 4/30.
    answer({{"g", 500}, {"c", {{{"cid", 1}, {"cc", 1}}, {{"cid", 7}, {"cc", 0}}, {{"cid", 1002}, {"cc", 3}}}},
            {"csh", {{{"cid", 9}, {"s", 4}}}}});
    run(0.1);
    EXPECT_FALSE(popups->loading());
    EXPECT_EQ(rowOf(*s->standardList(), 1)->state(), State::Current);
    EXPECT_EQ(rowOf(*s->standardList(), 7)->state(), State::Depleted);
    auto* nine = dynamic_cast<StandartCueComponent*>(rowOf(*s->standardList(), 9));
    EXPECT_EQ(nine->choice()->requirements()->label()->text(), "Level 5\nShard 4/30");
    EXPECT_EQ(rowOf(*s->premiumList(), 1002)->state(), State::Usable);
    EXPECT_EQ(rowOf(*s->premiumList(), 1001)->state(), State::NotOwned);

    // A screen opened over the shop (the gold or energy shop) and left: the shop comes back
    // from history, redraws every row of both lists and the widgets, and loads nothing.
    screens->open<BelowScreen>();
    run(0.1);
    // Changed directly while the shop is covered, so the new values can appear only through the
    // redraw on return. Cue 1002 becomes Current, and cue 1 with its charge of 1 falls back to
    // Usable.
    me().cueCrr = 1002;
    me().gold = 77;
    screens->goBack(true);
    run(0.1);
    // The same object comes back, which is why its record is still there and no second load is
    // sent.
    ASSERT_EQ(screens->getCurrentScreen(), s);
    EXPECT_EQ(rowOf(*s->premiumList(), 1002)->state(), State::Current);
    EXPECT_EQ(rowOf(*s->standardList(), 1)->state(), State::Usable);
    EXPECT_EQ(s->goldWidget()->txt()->text(), "77");
    EXPECT_EQ(sent(), 1u);
}

TEST_F(CueShopScreenTest, EveryAnswerIsMergedIntoTheScreensOwnRecord) {
    auto s = open();
    answer({{"c", {{{"cid", 7}, {"cc", 3}}, {{"cid", 9}, {"cc", 0}}}}});
    run(0.1);
    using Charges = std::map<std::int32_t, std::int32_t>;
    struct Step {
        const char* what;
        nlohmann::json answer;
        Charges charges;
        Charges shards;
    };
    // The steps build on each other: from {7: 3, 9: 0} the first changes cue 9 to 8 and keeps cue
    // 7 at 3, and the list then sets cue 7 to 1 and adds cue 1. A missing, null or wrongly typed
    // value leaves the record as it was. One extra pair of braces is what makes the JSON a list
    // instead of a single object.
    const std::vector<Step> steps = {
        {"one object", {{"c", {{"cid", 9}, {"cc", 8}}}}, {{7, 3}, {9, 8}}, {}},
        {"a list", {{"c", {{{"cid", 7}, {"cc", 1}}, {{"cid", 1}, {"cc", 1}}}}}, {{1, 1}, {7, 1}, {9, 8}}, {}},
        {"missing", {{"g", 10}}, {{1, 1}, {7, 1}, {9, 8}}, {}},
        {"null", {{"c", nullptr}, {"csh", nullptr}}, {{1, 1}, {7, 1}, {9, 8}}, {}},
        {"shards", {{"csh", {{{"cid", 9}, {"s", 2}}}}}, {{1, 1}, {7, 1}, {9, 8}}, {{9, 2}}},
        {"not a list", {{"c", 12}, {"csh", "x"}}, {{1, 1}, {7, 1}, {9, 8}}, {{9, 2}}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        const std::size_t before = sent();
        // The equip request just carries the reply; what is merged depends on the answer, not on
        // the id sent. The success callback may be null.
        s->equip(7, nullptr);
        ASSERT_EQ(sent(), before + 1);
        EXPECT_EQ(path(before), "/equipCue");
        EXPECT_EQ(fieldOf(before, "id"), "7");
        answer(step.answer);
        run(0.1);
        // Copied into ordered maps of one type so that the whole content is compared, extra
        // entries included.
        EXPECT_EQ(Charges(s->cueRecord()->cues.begin(), s->cueRecord()->cues.end()), step.charges);
        EXPECT_EQ(Charges(s->cueRecord()->cueShards.begin(), s->cueRecord()->cueShards.end()), step.shards);
    }
    // The player's own record is not the screen's: it holds only what the answers gave it.
    EXPECT_EQ(me().gold, 10u);
}

TEST_F(CueShopScreenTest, CancellingTheConfirmationSendsNothing) {
    auto s = open();
    answer({{"c", nlohmann::json::array()}});
    run(0.1);
    pressBuy(*s, 1001);
    auto confirm = confirmation();
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->messageLabel()->text(), "Are you sure you want make this purchase?");
    tap(*confirm->cancelButton());
    run(1);
    EXPECT_FALSE(confirmation());
    // Still just the load: a purchase is sent after the confirmation, not at the press.
    EXPECT_EQ(sent(), 1u);
    auto* row = rowOf(*s->premiumList(), 1001);
    EXPECT_EQ(row->state(), State::NotOwned);
    // The row keeps its action: the next press asks again, the back key closes it the same way.
    pressBuy(*s, 1001);
    ASSERT_TRUE(confirmation());
    back();
    run(1);
    EXPECT_FALSE(confirmation());
    EXPECT_EQ(sent(), 1u);
    EXPECT_EQ(screens->getCurrentScreen(), s);
    EXPECT_EQ(me().gold, 500u);
}

TEST_F(CueShopScreenTest, ABuyRetriedAfterANetworkFailureAsksAgainAndKeepsItsKey) {
    auto s = open();
    answer({{"c", nlohmann::json::array()}});
    run(0.1);
    pressBuy(*s, 1001);
    tap(*confirmation()->okButton());
    run(1);
    ASSERT_EQ(sent(), 2u);
    EXPECT_EQ(path(1), "/buyCue");
    EXPECT_EQ(fieldOf(1, "id"), "1001");
    // The key is kept to compare it with the retry: an equal key marks the second request as the
    // same purchase.
    const std::string key = fieldOf(1, "pk");
    EXPECT_EQ(key.size(), 32u);
    transport->fail(platform::HttpFailure::InputOutput);
    run(1);
    // The retry dialog; its OK asks the confirmation again before anything is sent.
    auto retry = confirmation();
    ASSERT_TRUE(retry);
    EXPECT_EQ(retry->messageLabel()->text(), App::_I_().languages->STRINGS().noInternetMsg);
    tap(*retry->okButton());
    run(1);
    auto again = confirmation();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->messageLabel()->text(), App::_I_().languages->STRINGS().purchaseConfirm);
    // The retry dialog's OK has led back to the confirmation without sending anything.
    EXPECT_EQ(sent(), 2u);
    tap(*again->okButton());
    run(1);
    ASSERT_EQ(sent(), 3u);
    EXPECT_EQ(path(2), "/buyCue");
    EXPECT_EQ(fieldOf(2, "pk"), key);
    EXPECT_EQ(named->count("playSuccessfulPurchase"), 0);
    // The new gold is taken from the reply: 500 less the price of 250. Cue 1001 arrives with
    // charge 10 but is not the current cue, so its row becomes Usable and drops the price.
    answer({{"g", 250}, {"c", {{{"cid", 1001}, {"cc", 10}}}}});
    run(1);
    EXPECT_EQ(named->count("playSuccessfulPurchase"), 1);
    EXPECT_EQ(me().gold, 250u);
    EXPECT_EQ(s->goldWidget()->txt()->text(), "250");
    auto* bought = dynamic_cast<PremiumCueComponent*>(rowOf(*s->premiumList(), 1001));
    EXPECT_EQ(bought->state(), State::Usable);
    EXPECT_FALSE(bought->price()->visible());
    // Another press of buy is another purchase, with a key of its own.
    pressBuy(*s, 1002);
    tap(*confirmation()->okButton());
    run(1);
    ASSERT_EQ(sent(), 4u);
    EXPECT_NE(fieldOf(3, "pk"), key);
    EXPECT_EQ(fieldOf(3, "pk").size(), 32u);
}

TEST_F(CueShopScreenTest, OtherFailuresShowTheShopErrorAndTheRowStaysPressable) {
    auto s = open();
    answer({{"c", {{{"cid", 7}, {"cc", 0}}}}});
    run(0.1);
    auto* row = dynamic_cast<StandartCueComponent*>(rowOf(*s->standardList(), 7));
    ASSERT_EQ(row->state(), State::Depleted);
    // A recharge is sent straight from the press, with no confirmation in between as there is for
    // a purchase.
    tap(*row->choice()->button());
    run(0.1);
    ASSERT_EQ(sent(), 2u);
    EXPECT_EQ(path(1), "/rechargeCue");
    EXPECT_EQ(fieldOf(1, "pk").size(), 32u) << "a recharge spends energy: it carries a key too";
    EXPECT_TRUE(popups->loading());
    answerCodes({21});
    run(1);
    EXPECT_FALSE(popups->loading());
    auto top = popups->current();
    auto note = top ? std::dynamic_pointer_cast<NotificationPopup>(top->popup()) : nullptr;
    ASSERT_TRUE(note);
    EXPECT_EQ(note->messageLabel()->text(), "Not enough energy");
    // The message is closed before the row is pressed again, so the next tap reaches the button
    // and not the popup.
    tap(*note->okButton());
    run(1);
    tap(*row->choice()->button());
    run(0.1);
    // A third request shows that the error left the recharge action on the button.
    EXPECT_EQ(sent(), 3u);
    EXPECT_EQ(named->count("playSuccessfulPurchase"), 0);
    // Success: no sound for a recharge, and the row shows the new charge.
    answer({{"e", 5}, {"c", {{{"cid", 7}, {"cc", 8}}}}});
    run(1);
    EXPECT_EQ(named->count("playSuccessfulPurchase"), 0);
    EXPECT_EQ(rowOf(*s->standardList(), 7), row) << "the same row, redrawn";
    EXPECT_EQ(row->state(), State::Usable);
    EXPECT_EQ(row->battery()->label()->text(), "8/8");
}

TEST_F(CueShopScreenTest, LeavingWhileARequestIsOutLeavesTheScreenUntouched) {
    auto s = open();
    answer({{"c", {{{"cid", 7}, {"cc", 2}}}}});
    run(0.1);
    // A plain pointer that is still read after the screen has closed; s keeps the screen and its
    // lists alive until then.
    auto* row = rowOf(*s->standardList(), 7);
    ASSERT_EQ(row->state(), State::Usable);
    tap(*dynamic_cast<StandartCueComponent*>(row)->choice()->button());
    run(0.1);
    ASSERT_EQ(sent(), 2u);
    back();
    run(1);
    EXPECT_TRUE(s->isDisposed());
    EXPECT_NE(screens->getCurrentScreen(), s);
    EXPECT_FALSE(popups->loading());
    // The outer "cc" is the current cue and the inner one is a charge. Had the screen taken this
    // reply, the row would now be Current with 1/8.
    answer({{"g", 321}, {"cc", 7}, {"c", {{"cid", 7}, {"cc", 1}}}});
    run(1);
    // The screen's record and rows stay as they were; the player's data takes the answer.
    EXPECT_EQ(s->cueRecord()->cues.at(7), 2);
    // Runs a redraw that might still be pending, so an unchanged row below means that none was
    // asked for.
    s->standardList()->validate();
    EXPECT_EQ(row->state(), State::Usable);
    EXPECT_EQ(row->battery()->label()->text(), "2/8");
    EXPECT_EQ(me().gold, 321u);
    EXPECT_EQ(me().cueCrr, 7);
    EXPECT_EQ(named->count("playSuccessfulPurchase"), 0);
    EXPECT_TRUE(popups->stack().empty());
    // A failure after leaving shows nothing either.
    s->equip(7, nullptr);
    EXPECT_EQ(sent(), 2u) << "a closed screen sends nothing";
}

TEST_F(CueShopScreenTest, TabsSwapTheListsAndTheHelpGoesWithTheScreen) {
    // Enough standard cues to scroll.
    for (std::uint32_t id = 2; id <= 6; ++id) addCue(id, "Cue " + std::to_string(id), 4, 4, 4, 4, 5, 10, 2);
    auto s = open();
    answer({{"c", nlohmann::json::array()}});
    run(0.1);
    EXPECT_FALSE(s->premiumShown());
    // The tab of the shown list is disabled, and the hidden list is taken off its parent instead
    // of being made invisible.
    EXPECT_FALSE(s->standardTab()->isEnabled());
    EXPECT_TRUE(s->premiumTab()->isEnabled());
    EXPECT_TRUE(s->standardList()->parent());
    EXPECT_FALSE(s->premiumList()->parent());
    EXPECT_FLOAT_EQ(s->standardList()->height(), CueShopScreen::LIST_HEIGHT);
    // The position has to survive the list being removed and put back; it is read again after both
    // tab changes.
    s->standardList()->setVerticalScrollPosition(100);
    tap(*s->premiumTab());
    run(0.1);
    EXPECT_TRUE(s->premiumShown());
    EXPECT_FALSE(s->premiumTab()->isEnabled());
    EXPECT_TRUE(s->standardTab()->isEnabled());
    EXPECT_FALSE(s->standardList()->parent());
    EXPECT_TRUE(s->premiumList()->parent());
    // Two premium rows do not fill the height: they stand centred in it.
    const float rows = 2 * CueShopRow::HEIGHT + 3 * CueShopScreen::LIST_GAP;
    EXPECT_FLOAT_EQ(s->premiumList()->height(), rows);
    EXPECT_FLOAT_EQ(s->premiumList()->y() - s->standardList()->y(), std::floor((CueShopScreen::LIST_HEIGHT - rows) / 2));
    tap(*s->standardTab());
    run(0.1);
    EXPECT_FLOAT_EQ(s->standardList()->verticalScrollPosition(), 100);

    tap(*s->helpButton());
    run(1);
    auto top = popups->current();
    auto help = top ? std::dynamic_pointer_cast<CuesInformationPopup>(top->popup()) : nullptr;
    ASSERT_TRUE(help);
    EXPECT_FLOAT_EQ(help->height(), CuesInformationPopup::H);
    EXPECT_TRUE(s->contains(top.get())) << "shown inside the screen";
    back();
    run(1);
    EXPECT_EQ(screens->getCurrentScreen(), s) << "the back key closes the help first";
    EXPECT_FALSE(popups->current());
    tap(*s->helpButton());
    run(1);
    ASSERT_TRUE(popups->current());
    // Goes directly to the screen manager, unlike the back key, which would close just the help.
    // The screen therefore leaves with its popup still open.
    screens->goBack(true);
    run(1);
    EXPECT_TRUE(popups->stack().empty()) << "the help goes with the screen";
}

TEST_F(CueShopScreenTest, AnEmptyCatalogueGivesEmptyListsAndTheTabsStillSwitch) {
    // Both catalogues are emptied before the screen is built. The reply still names cue 7, which
    // then has no row but must stay in the record.
    App::_I_().config->standCues.clear();
    App::_I_().config->premCues.clear();
    auto s = open();
    answer({{"c", {{{"cid", 7}, {"cc", 2}}}}});
    run(0.1);
    EXPECT_EQ(s->standardList()->itemCount(), 0u);
    EXPECT_EQ(s->premiumList()->itemCount(), 0u);
    EXPECT_TRUE(s->standardList()->activeRenderers().empty());
    tap(*s->premiumTab());
    run(0.1);
    EXPECT_TRUE(s->premiumShown());
    EXPECT_TRUE(s->premiumList()->parent());
    tap(*s->standardTab());
    run(0.1);
    EXPECT_FALSE(s->premiumShown());
    EXPECT_EQ(s->cueRecord()->cues.at(7), 2) << "the record is kept all the same";
}

TEST_F(CueShopScreenTest, TheExpiredCueBannerOpensTheShopThroughTheShopLinks) {
    // The banner reaches the shop through the opener installed here, so this has to come before
    // the tap. TearDown clears it again.
    installShopLinks();
    screens->open<BelowScreen>();
    run(0.1);
    me().cues[7] = 0;
    auto banner = ExpiredCueComponent::create(7);
    popups->showPopupInstance(banner);
    run(1);
    tap(*banner->button());
    run(0.5);
    auto shop = std::dynamic_pointer_cast<CueShopScreen>(screens->getCurrentScreen());
    ASSERT_TRUE(shop);
    EXPECT_TRUE(shop->addToHistory);
    // The shop opened this way sends its own load, and showing the banner has sent nothing before
    // it.
    ASSERT_EQ(sent(), 1u);
    EXPECT_EQ(path(0), "/getUserCues");
}

} // namespace
