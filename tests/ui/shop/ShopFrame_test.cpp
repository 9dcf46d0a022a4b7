// The shop frame over the real application object, the toolkit's managers
// and the real back-end client on a back end in memory: the error table, the
// request pattern's outcomes, the purchase keys, the top bar, the hub and the
// energy shop's grid. The frame clock moves only by hand.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "engine/friends/FriendsFixture.h"
#include "ui/badges/PackagedUiTest.h"

#include "data/model/UserDataModel.h"
#include "data/user/UserDataContext.h"
#include "global/Config.h"
#include "platform/controls/Button.h"
#include "ui/cue/CueShopLink.h"
#include "ui/friends/AppFriendsHost.h"
#include "ui/mainmenu/MainMenuLinks.h"
#include "ui/popups/ConfirmationPopup.h"
#include "ui/profile/PrivatePlayerProfileUI.h"
#include "ui/popups/NotificationPopup.h"
#include "ui/shop/EnergyContainer.h"
#include "ui/shop/EnergyShopScreen.h"
#include "ui/shop/MainShopScreen.h"
#include "ui/shop/ShopErrorCodes.h"
#include "ui/shop/ShopLinks.h"

namespace {

using json = nlohmann::json;

// A shop of the frame alone, with the widget it is told to hold inert.
class PlainShop : public ShopScreen {
public:
    // Counts the plain shops constructed, derived ones included, and starts at 0 for each test. It
    // shows how many shops a burst of presses really built.
    static int made;
    // The wish for history is only stored here and is applied in initialize, before the frame is
    // built.
    explicit PlainShop(OwnWidget own = OwnWidget::None, bool history = false) : ShopScreen(own), history_(history) {
        ++made;
    }
    void initialize() override {
        addToHistory = history_;
        buildFrame();
    }
    void onStageResize(const platform::Event*) override { layoutFrame(); }

private:
    bool history_;
};
int PlainShop::made = 0;

// The gold shop's place, held by a frame whose gold widget is inert.
class GoldLikeShop : public PlainShop {
public:
    GoldLikeShop() : PlainShop(OwnWidget::Gold) {}
};
// Any other shop, kept in history.
class OtherShop : public PlainShop {
public:
    OtherShop() : PlainShop(OwnWidget::None, true) {}
};

// Has the same behaviour as OtherShop but is a class of its own, because screens are told apart by
// class: with one class for both, a test could not see which link was followed.
class AvatarLikeShop : public PlainShop {
public:
    AvatarLikeShop() : PlainShop(OwnWidget::None, true) {}
};

// Pack i gets id i + 1, profit 5 times the id and price 50 times the id, so the third pack is id 3
// with profit 15 and price 150.
std::vector<std::shared_ptr<const EnergyDataModel>> packs(std::size_t n) {
    std::vector<std::shared_ptr<const EnergyDataModel>> list;
    for (std::size_t i = 0; i < n; ++i) {
        auto p = std::make_shared<EnergyDataModel>();
        p->id = static_cast<std::uint32_t>(i + 1);
        p->profit = static_cast<std::int32_t>(5 * (i + 1));
        p->price = static_cast<std::int32_t>(50 * (i + 1));
        list.push_back(p);
    }
    return list;
}

} // namespace

// Joins the shop screens to the application, the real client and a back end in memory. A request
// waits there until the test answers or fails it, so a test can look at the shop, leave it or
// change the login while the request is running.
class ShopFrame : public PackagedUiTest {
protected:
    void SetUp() override {
        PackagedUiTest::SetUp();
        App& app = App::_I_();
        // The counters' and the packs' pictures, at their real sizes.
        bool loaded = false;
        // The pictures must be loaded before a shop is built, because the layout checks measure
        // widgets that are sized by them.
        app.assets->enqueue(std::vector<std::string>{"assets/currency"});
        app.assets->loadQueue([&](double r) { loaded = loaded || r >= 1; });
        // Loading moves forward with the frame clock, so the clock is stepped by hand. The limit
        // of 600 steps at 1/60 s is ten seconds of clock time, after which the assertion fails
        // instead of the loop running on.
        for (int i = 0; i < 600 && !loaded; ++i) platform::FrameClock::main().advanceTime(1.0 / 60);
        ASSERT_TRUE(loaded);
        backend = std::make_shared<friendsfake::Backend>();
        app.api = std::make_shared<ServerDataController>("http://127.0.0.1:9/", backend);
        // The token stands for the current login. Another token set later makes a request that is
        // still waiting belong to an earlier login.
        app.api->setToken(std::string("tkn-50"));
        user()->gold = 1000;
        user()->energy = 10;
        app.config->energyPacks = packs(5);
        PlainShop::made = 0;
        // The link table is shared by the whole process, so a copy is kept for TearDown. Gold,
        // cues and avatars lead to the plain shops, while the hub and the energy shop are the real
        // screens.
        saved = ShopLinks::get().screens;
        ShopLinks::get().screens[ShopKind::Gold] = ScreenKind::of<GoldLikeShop>("GoldLikeShop");
        ShopLinks::get().screens[ShopKind::Cues] = ScreenKind::of<OtherShop>("OtherShop");
        ShopLinks::get().screens[ShopKind::Avatars] = ScreenKind::of<AvatarLikeShop>("AvatarLikeShop");
        ShopLinks::get().screens.erase(ShopKind::FriendSlots);
    }
    // The controllers are asked for and checked for null because a test may have ended without
    // them. They are purged before the base class takes its part down.
    void TearDown() override {
        ShopLinks::get().screens = saved;
        if (auto s = ScreenController::instance()) s->purge();
        if (auto p = PopupController::instance()) p->purge();
        PackagedUiTest::TearDown();
    }
    static std::shared_ptr<UserDataModel> user() { return App::_I_().user->userData(); }

    template <class T>
    std::shared_ptr<T> current() {
        return std::dynamic_pointer_cast<T>(screens->getCurrentScreen());
    }
    // Uses EXPECT because a fatal assertion can only stand in a function that returns void. The
    // result may be null, so callers assert it themselves.
    template <class T>
    std::shared_ptr<T> open() {
        screens->open<T>();
        run(0.1);
        auto s = current<T>();
        EXPECT_TRUE(s);
        return s;
    }
    // The hub, then the energy shop over it (the energy shop is not kept in history).
    std::shared_ptr<EnergyShopScreen> energyShopOverHub() {
        // The hub is kept in history, so a back press from the energy shop leads to the hub and
        // not to the quit question.
        open<MainShopScreen>();
        EXPECT_TRUE(ShopLinks::open(ShopKind::Energy));
        run(0.1);
        return current<EnergyShopScreen>();
    }
    // Looks only at the popup on top and gives null if there is none or it is of another class.
    template <class P>
    std::shared_ptr<P> popup() {
        auto c = popups->current();
        return c ? std::dynamic_pointer_cast<P>(c->popup()) : nullptr;
    }
    // The purchase confirmation is up; its OK is pressed.
    void confirm() {
        // A fatal failure here leaves this helper but not the test that called it. The message is
        // compared because the retry and quit questions are confirmations of the same class.
        auto c = popup<ConfirmationPopup>();
        ASSERT_TRUE(c) << "no confirmation";
        EXPECT_EQ(c->messageLabel()->text(), "Are you sure you want make this purchase?");
        EXPECT_EQ(c->titleLabel()->text(), "");
        tap(*c->okButton());
        run(1);
    }
    // The card is counted from 0 and the pack ids from 1, so card 1 buys pack 2. An index past the
    // end throws.
    void pressBuy(EnergyShopScreen& shop, std::size_t card) {
        tap(*shop.grid()->cards().at(card)->buyButton());
        run(1);
    }
    // Reads the text on the widget and not the user data, so it tells whether the screen was drawn
    // again after the data changed.
    static std::string shown(const std::shared_ptr<ShopScreen>& s, bool gold) {
        return gold ? s->goldWidget()->txt()->text() : s->energyWidget()->txt()->text();
    }

    std::shared_ptr<friendsfake::Backend> backend;
    std::map<ShopKind, ScreenKind> saved;
};

TEST_F(ShopFrame, TheErrorTableGivesFiveCodesATextOfTheirOwnAndEveryOtherTheGeneralOne) {
    struct Case {
        std::vector<int> codes;
        const char* text;
    };
    const char* unknown = "Something went wrong";
    const std::vector<Case> cases = {
        {{13}, unknown},
        {{14}, unknown},
        {{15}, "Not enough gold"},
        {{16}, unknown},
        {{17}, unknown},
        {{18}, unknown},
        {{19}, "You have unlimited energy\nduring the 15 days trial"},
        {{20}, "Only depleted cues can be recharged"},
        {{21}, "Not enough energy"},
        {{22}, unknown},
        {{23}, "You must recharge this cue first"},
        {{24}, unknown},
        {{25}, unknown},
        {{26}, unknown},
        {{27}, unknown},
        {{-1}, unknown},
        {{72}, unknown},
        {{}, unknown},          // no code reads as -1
        {{21, 15}, "Not enough energy"},  // the first code decides
    };
    for (const auto& c : cases) {
        const std::string label = c.codes.empty() ? "none" : std::to_string(c.codes[0]);
        // Rows with no code or with two can only be tested through showError, because errorMsg
        // takes a single code.
        if (c.codes.size() == 1) {
            EXPECT_EQ(ShopErrorCodes::errorMsg(c.codes[0]), c.text) << label;
        }
        // Builds the error list as the back end sends it: an array with one {"id": code} object
        // for each code. An empty row gives an empty array, which has to end in the general text.
        json err = json::array();
        for (int code : c.codes) err.push_back({{"id", code}});
        ShopErrorCodes::showError(ServerError(-1, &err));
        auto note = popup<NotificationPopup>();
        ASSERT_TRUE(note) << label;
        EXPECT_EQ(note->messageLabel()->text(), c.text) << label;
        EXPECT_EQ(note->titleLabel()->text(), "Warning!") << label;
        tap(*note->okButton());
        // The notification has to be gone before the next row, or popup would find the old one and
        // compare its text with the new row.
        run(1);
        EXPECT_FALSE(popups->current()) << label << ": OK takes it down";
    }
}

TEST_F(ShopFrame, AConfirmedPurchaseSendsOneKeyedRequestThenShowsTheNewCountersWithTheSound) {
    auto shop = energyShopOverHub();
    ASSERT_TRUE(shop);
    // Card 1 is the pack with id 2, the id the request must carry.
    pressBuy(*shop, 1);
    EXPECT_EQ(backend->count("/buyEnergy"), 0u) << "nothing is sent before OK";
    confirm();
    ASSERT_EQ(backend->count("/buyEnergy"), 1u);
    EXPECT_EQ(backend->field("/buyEnergy", "id"), "2");
    const auto key = backend->field("/buyEnergy", "pk");
    ASSERT_TRUE(key);
    EXPECT_TRUE(std::regex_match(*key, std::regex("[0-9a-f]{32}"))) << *key;
    // Two null pointers would also compare equal, so the line below asserts that the indicator
    // exists.
    EXPECT_EQ(popups->loading(), shop->indicator()) << "a modal indicator while it runs";
    ASSERT_TRUE(shop->indicator());

    // The pack costs 100 and gives 10 energy, so adding it up locally would make 900 gold and 20
    // energy. The answer says 22, and 22 must appear: the counters come from the answer and not
    // from the pack.
    backend->answer("/buyEnergy", {{"g", 900}, {"e", 22}});
    EXPECT_EQ(user()->gold, 900);
    EXPECT_EQ(user()->energy, 22);
    EXPECT_EQ(shown(shop, true), "900");
    EXPECT_EQ(shown(shop, false), "22");
    EXPECT_EQ(sounds->purchases, 1);
    EXPECT_FALSE(popups->loading());
    EXPECT_EQ(current<EnergyShopScreen>(), shop) << "the shop stays for further purchases";

    // The next press is a purchase of its own.
    pressBuy(*shop, 0);
    confirm();
    const auto second = backend->field("/buyEnergy", "pk");
    ASSERT_TRUE(second);
    // A new press makes a new key, even for the same shop, so that it counts as a separate
    // purchase. A retry keeps its key.
    EXPECT_NE(*second, *key);
}

TEST_F(ShopFrame, CancellingTheConfirmationSendsNothing) {
    auto shop = energyShopOverHub();
    ASSERT_TRUE(shop);
    pressBuy(*shop, 0);
    auto c = popup<ConfirmationPopup>();
    ASSERT_TRUE(c);
    tap(*c->cancelButton());
    run(1);
    EXPECT_FALSE(popups->current());
    // The question is opened a second time to take the other way out, the back key, which must
    // also send nothing and leave the shop open.
    pressBuy(*shop, 0);
    ASSERT_TRUE(popup<ConfirmationPopup>());
    back();
    run(1);
    EXPECT_FALSE(popups->current()) << "the back key closes it the same way";
    EXPECT_EQ(current<EnergyShopScreen>(), shop);
    EXPECT_EQ(backend->count("/buyEnergy"), 0u);
    EXPECT_EQ(shown(shop, true), "1000");
}

TEST_F(ShopFrame, ARequestWithoutTheSoundAppliesTheAnswerQuietlyThenRunsApplied) {
    struct Case {
        bool throughContext;
    };
    // The answer can reach the user data through the context or directly. Both ways must end with
    // the same gold, the same counter and the same call of applied.
    for (const Case c : {Case{true}, Case{false}}) {
        auto shop = open<OtherShop>();
        ASSERT_TRUE(shop);
        // The round before left 640, so the gold is put back to let the answer change it again.
        user()->gold = 1000;
        std::vector<std::string> applied;
        ShopRequest r;
        // Equipping a cue merely serves as a request without a purchase key. The callbacks are
        // moved on to the client, since the request gives them up when it is sent.
        r.send = [](ShopRequest::OnData d, ShopRequest::OnFail f) {
            App::_I_().api->equipCue(3, std::move(d), std::move(f));
        };
        r.applyThroughContext = c.throughContext;
        // Gets the whole answer, not just the counters. The default keeps a missing field from
        // throwing, so it would show up as an empty string in the comparison.
        r.applied = [&](const json& d) { applied.push_back(d.value("x", "")); };
        shop->sendRequest(r);
        EXPECT_TRUE(popups->loading());
        backend->answer("/equipCue", {{"g", 640}, {"x", "mine"}});
        EXPECT_EQ(user()->gold, 640) << c.throughContext;
        EXPECT_EQ(shown(shop, true), "640") << "updateData ran";
        EXPECT_EQ(applied, std::vector<std::string>{"mine"});
        EXPECT_EQ(sounds->purchases, 0);
        EXPECT_FALSE(popups->loading());
    }
}

TEST_F(ShopFrame, AnAnswerAfterTheShopWasLeftReachesTheUserDataOnlyAndAFailureNothing) {
    enum class Answer { Data, Refusal, Network };
    for (const Answer a : {Answer::Data, Answer::Refusal, Answer::Network}) {
        // The round with data leaves 780 gold behind, and the counter check below expects a shop
        // that was opened with 1000.
        user()->gold = 1000;
        auto shop = energyShopOverHub();
        ASSERT_TRUE(shop);
        pressBuy(*shop, 2);
        confirm();
        ASSERT_EQ(backend->count("/buyEnergy"), 1u);
        // The back key has to work although the loading indicator is up. The shop is disposed
        // while its request is still waiting, which is the state the three answers are then given
        // in.
        back();
        run(1);
        ASSERT_TRUE(current<MainShopScreen>()) << "the back key leaves the shop while the request runs";
        EXPECT_TRUE(shop->isDisposed());
        EXPECT_FALSE(popups->loading()) << "dispose takes the indicator down";
        switch (a) {
        case Answer::Data:
            backend->answer("/buyEnergy", {{"g", 780}, {"e", 40}});
            // The back end made the purchase: the player's data shows it.
            EXPECT_EQ(user()->gold, 780);
            EXPECT_EQ(user()->energy, 40);
            // The test still holds the disposed shop, so its widget can be read: it must keep the
            // old number although the user data has moved on to 780.
            EXPECT_EQ(shown(shop, true), "1000") << "the left screen is not drawn";
            break;
        case Answer::Refusal: backend->answerErrors("/buyEnergy", {15}); break;
        case Answer::Network: backend->failNetwork("/buyEnergy"); break;
        }
        // Time is moved so that a popup raised by the late answer would be up by now. A network
        // failure must not count as handled either, since no retry is offered for a shop that was
        // left.
        run(1);
        EXPECT_FALSE(popups->current()) << static_cast<int>(a);
        EXPECT_FALSE(ServerUtils::isErrorHandled());
        EXPECT_EQ(sounds->purchases, 0);
        screens->purge();
    }
}

TEST_F(ShopFrame, AnAnswerForAnEarlierLoginLeavesTheNextAccountAlone) {
    auto shop = energyShopOverHub();
    ASSERT_TRUE(shop);
    pressBuy(*shop, 2);
    confirm();
    screens->purge();
    // The request was sent under the first login. With the token changed and the gold set to 70
    // for the next account, the late answer must alter neither the gold nor the energy of 10.
    App::_I_().api->setToken(std::string("tkn-51"));
    user()->gold = 70;
    backend->answer("/buyEnergy", {{"g", 780}, {"e", 40}});
    EXPECT_EQ(user()->gold, 70);
    EXPECT_EQ(user()->energy, 10);
}

TEST_F(ShopFrame, ANetworkFailureAsksTheConfirmationAgainAndResendsTheSameKey) {
    auto shop = energyShopOverHub();
    ASSERT_TRUE(shop);
    pressBuy(*shop, 3);
    confirm();
    // The key is read now because the failed request leaves the back end with the failure.
    const auto key = backend->field("/buyEnergy", "pk");
    ASSERT_TRUE(key);
    backend->failNetwork("/buyEnergy");
    ASSERT_TRUE(ServerUtils::isErrorHandled());
    EXPECT_FALSE(popups->loading());
    auto dialog = popup<ConfirmationPopup>();
    ASSERT_TRUE(dialog);
    // The retry dialog is a confirmation too, so its text is checked to make sure the purchase
    // question has not simply come up again.
    EXPECT_NE(dialog->messageLabel()->text(), "Are you sure you want make this purchase?");
    tap(*dialog->okButton());
    run(1);
    // The count covers requests still waiting for an answer. The failed one is no longer among
    // them, so 0 means that nothing has been sent again yet.
    EXPECT_EQ(backend->count("/buyEnergy"), 0u) << "the retry asks first";
    confirm();
    ASSERT_EQ(backend->count("/buyEnergy"), 1u);
    // The key belongs to the purchase and not to the sending, so both attempts carry the same one.
    // A new key would turn the retry into a second purchase.
    EXPECT_EQ(backend->field("/buyEnergy", "pk"), key);
    EXPECT_EQ(backend->field("/buyEnergy", "id"), "4");
    backend->answer("/buyEnergy", {{"g", 550}, {"e", 80}});
    EXPECT_EQ(shown(shop, true), "550");
    EXPECT_EQ(sounds->purchases, 1);
}

TEST_F(ShopFrame, TheRetryDialogsCancelOffersToQuitUnlessTheRequestSaysOtherwise) {
    for (const bool quits : {true, false}) {
        auto shop = open<OtherShop>();
        ASSERT_TRUE(shop);
        ShopRequest r;
        r.send = [](ShopRequest::OnData d, ShopRequest::OnFail f) {
            App::_I_().api->equipCue(3, std::move(d), std::move(f));
        };
        // Decides what the retry dialog's cancel button does: true brings up the quit question,
        // false just closes the dialog.
        r.cancelQuits = quits;
        shop->sendRequest(r);
        backend->failNetwork("/equipCue");
        auto dialog = popup<ConfirmationPopup>();
        ASSERT_TRUE(dialog);
        tap(*dialog->cancelButton());
        run(1);
        // The quit question is a confirmation of its own.
        auto question = popup<ConfirmationPopup>();
        // The pointer is checked first because there is no popup at all when cancel does not quit.
        // The text tells the quit question from another confirmation.
        const bool asked = question && question->messageLabel()->text() == App::_I_().languages->STRINGS().exitGameMsg;
        EXPECT_EQ(asked, quits);
        // The loop variable hides the fixture's counter of the same name, so the counter has to be
        // reached through this.
        EXPECT_EQ(this->quits, 0) << "nothing quits before the question is answered";
        // In one round the quit question is still up here, and the handled failure is still
        // recorded. Both are cleared with the screens so that the second round starts without
        // them.
        popups->purge();
        ServerUtils::reset();
        screens->purge();
    }
}

TEST_F(ShopFrame, ARefusedPurchaseShowsItsErrorAndChangesNothing) {
    auto shop = energyShopOverHub();
    ASSERT_TRUE(shop);
    pressBuy(*shop, 4);
    confirm();
    // Code 15 maps to the text about gold. The gold was not lowered ahead of the answer, so a
    // refusal has nothing to undo and the counter still reads 1000.
    backend->answerErrors("/buyEnergy", {15});
    auto note = popup<NotificationPopup>();
    ASSERT_TRUE(note);
    EXPECT_EQ(note->messageLabel()->text(), "Not enough gold");
    EXPECT_EQ(user()->gold, 1000);
    EXPECT_EQ(shown(shop, true), "1000");
    EXPECT_EQ(sounds->purchases, 0);
    EXPECT_FALSE(popups->loading());
}

TEST_F(ShopFrame, TheTopBarSitsAtItsPlacesMirroredForRightToLeft) {
    for (const bool farsi : {false, true}) {
        // Farsi comes second because the switch is not undone inside the loop; the left-to-right
        // round has to be over by then.
        if (farsi) setFarsi();
        auto shop = open<OtherShop>();
        ASSERT_TRUE(shop);
        const float W = static_cast<float>(App::DESIGN_W());
        const auto& back = shop->backButton();
        const auto& chat = shop->chatButton();
        const auto& gold = shop->goldWidget();
        const auto& energy = shop->energyWidget();
        // Distances from the leading edge of each part's leading side.
        auto lead = [&](platform::DisplayObject& o) { return farsi ? W - o.x() - o.width() : o.x(); };
        // In right-to-left the leading edge is the right one, so lead and trail swap their
        // formulas. A part of width w with lead 10 sits at x = 10, or mirrored at x = W - 10 - w,
        // where lead gives 10 again.
        auto trail = [&](platform::DisplayObject& o) { return farsi ? o.x() : W - o.x() - o.width(); };
        EXPECT_FLOAT_EQ(lead(*back), 10) << farsi;
        EXPECT_FLOAT_EQ(back->y(), 10);
        // The two buttons are spaced from centre to centre, 96 apart, so half of each width enters
        // the sum and the check does not depend on their sizes.
        EXPECT_NEAR(lead(*chat) + chat->width() / 2, lead(*back) + back->width() / 2 + 96, 1) << farsi;
        EXPECT_FLOAT_EQ(chat->y(), 15);
        EXPECT_NEAR(trail(*energy), 10, 1) << farsi;
        // Counted from the trailing edge: a margin of 10, then the energy widget, then a gap of
        // 20, then the gold widget.
        EXPECT_NEAR(trail(*gold), trail(*energy) + energy->width() + 20, 1) << farsi;
        EXPECT_FLOAT_EQ(gold->y(), 5);
        EXPECT_FLOAT_EQ(energy->y(), 5);
        // The positions above are in design units; the scale of the content turns them into stage
        // units.
        EXPECT_FLOAT_EQ(shop->content()->scaleX(), static_cast<float>(App::DRAW_SCALE_FACTOR()));
        screens->purge();
    }
}

// Which widget opens its shop, and which is inert, on each kind of shop.
TEST_F(ShopFrame, EachShopsOwnWidgetIsInertAndTheOtherOpensItsShop) {
    struct Case {
        const char* name;
        // Wrapped in a function without a result because the open helper is a template whose
        // return type differs from screen to screen.
        std::function<void()> open;
        bool goldOpens, energyOpens;
    };
    const std::vector<Case> cases = {
        {"hub", [this] { open<MainShopScreen>(); }, true, true},
        {"energy shop", [this] { open<EnergyShopScreen>(); }, true, false},
        {"gold shop", [this] { open<GoldLikeShop>(); }, false, true},
        {"other shop", [this] { open<OtherShop>(); }, true, true},
    };
    for (const auto& c : cases) {
        for (const bool gold : {true, false}) {
            // A fresh shop is opened for each widget, since a tap that works leaves the shop and
            // would spoil the second check.
            c.open();
            auto shop = current<ShopScreen>();
            ASSERT_TRUE(shop) << c.name;
            // The sound counter runs on through the whole test, so only its growth over this tap
            // is compared.
            const int clicks = sounds->clicks;
            // The casts give both branches of the conditional the same type, which a reference to
            // either widget needs here.
            tap(gold ? static_cast<platform::DisplayObject&>(*shop->goldWidget())
                     : static_cast<platform::DisplayObject&>(*shop->energyWidget()));
            run(0.1);
            const bool opens = gold ? c.goldOpens : c.energyOpens;
            EXPECT_EQ(sounds->clicks - clicks, opens ? 1 : 0) << c.name << (gold ? " gold" : " energy");
            if (opens && gold) {
                EXPECT_TRUE(current<GoldLikeShop>()) << c.name;
            } else if (opens) {
                EXPECT_TRUE(current<EnergyShopScreen>()) << c.name;
            } else {
                // Compares the instance and not the class. Opening the class of the current screen
                // would replace it with a new one, which a check of the class alone would not
                // notice.
                EXPECT_EQ(current<ShopScreen>(), shop) << c.name << ": nothing opens";
            }
            screens->purge();
        }
    }
}

TEST_F(ShopFrame, FromTheEnergyShopsGoldWidgetBackLeadsToTheHubWithFreshCounters) {
    auto energy = energyShopOverHub();
    ASSERT_TRUE(energy);
    // The energy shop does not ask for history, so opening the gold shop disposes it and only the
    // hub is left to go back to.
    tap(*energy->goldWidget());
    run(0.1);
    ASSERT_TRUE(current<GoldLikeShop>());
    // Changed while the hub waits in history. The hub is resumed and not rebuilt, so it shows 4321
    // only if it reads the data again on its return.
    user()->gold = 4321;
    back();
    run(0.1);
    auto hub = current<MainShopScreen>();
    ASSERT_TRUE(hub) << "the energy shop was not kept";
    EXPECT_EQ(screens->history().size(), 0u);
    EXPECT_EQ(shown(hub, true), "4321");
}

TEST_F(ShopFrame, TheHubsButtonsReadMirroredInFarsiOnTheSamePlaces) {
    std::vector<std::string> names[2];
    std::vector<platform::Point> places[2];
    // Index 0 holds the left-to-right reading and index 1 the Farsi one, so the two can be
    // compared after both hubs are gone.
    for (const int lang : {0, 1}) {
        if (lang) setFarsi();
        auto hub = open<MainShopScreen>();
        ASSERT_TRUE(hub);
        for (const auto& b : hub->buttons()) {
            names[lang].push_back(b->name());
            places[lang].push_back({b->x(), b->y()});
        }
        const float W = static_cast<float>(App::DESIGN_W());
        // The group of buttons is 760 wide and centred; rounding down keeps it on a whole unit
        // when the remaining width is odd.
        EXPECT_FLOAT_EQ(hub->group()->x(), std::floor((W - 760) / 2));
        EXPECT_FLOAT_EQ(hub->group()->y(), 141);
        screens->purge();
    }
    EXPECT_EQ(names[0], (std::vector<std::string>{"cueShopBtn", "goldShopBtn", "energyShopBtn", "friendsClubShopBtn",
                                                  "chatShopBtn", "avatarShopBtn"}));
    // Each row of three is reversed on its own and the rows keep their order. The places in the
    // list do not change, so mirroring is a matter of which button stands at which place.
    EXPECT_EQ(names[1], (std::vector<std::string>{"energyShopBtn", "goldShopBtn", "cueShopBtn", "avatarShopBtn",
                                                  "chatShopBtn", "friendsClubShopBtn"}));
    ASSERT_EQ(places[0].size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(places[0][i].x, places[1][i].x) << i;
        EXPECT_FLOAT_EQ(places[0][i].y, places[1][i].y) << i;
    }
    // Two rows of three, 30 apart both ways.
    const auto& p = places[0];
    EXPECT_FLOAT_EQ(p[1].x - p[0].x, p[2].x - p[1].x);
    EXPECT_FLOAT_EQ(p[0].y, 0);
    // A button is 180 high and the gap is 30, so the second row starts at 210.
    EXPECT_FLOAT_EQ(p[3].y, p[0].y + 180 + 30);
    EXPECT_FLOAT_EQ(p[3].x, p[0].x);
}

TEST_F(ShopFrame, TheFirstPressOnTheHubDisablesAllSixUntilTheHubIsShownAgain) {
    auto hub = open<MainShopScreen>();
    ASSERT_TRUE(hub);
    const auto cue = hub->buttons()[0];
    const auto energy = hub->buttons()[2];
    // The events are sent straight to the buttons with no frame in between, as when several
    // presses arrive at once. Just the first may open a shop.
    cue->dispatchEventWith(platform::Button::TRIGGERED);
    energy->dispatchEventWith(platform::Button::TRIGGERED);
    cue->dispatchEventWith(platform::Button::TRIGGERED);
    run(0.1);
    // The counter sees plain shops only, and the energy shop is not one of them. The check of the
    // current screen below rules out that the energy button won.
    EXPECT_EQ(PlainShop::made, 1) << "one shop opens";
    EXPECT_TRUE(current<OtherShop>());
    for (const auto& b : hub->buttons()) EXPECT_FALSE(b->isEnabled()) << b->name();
    back();
    run(0.1);
    // The same hub comes back from history with its buttons still disabled from the press, so it
    // is being shown again that must enable them.
    ASSERT_EQ(current<MainShopScreen>(), hub);
    for (const auto& b : hub->buttons()) EXPECT_TRUE(b->isEnabled()) << b->name();

    // A tap on the hub's gold widget disables them too.
    tap(*hub->goldWidget());
    run(0.1);
    EXPECT_TRUE(current<GoldLikeShop>());
    for (const auto& b : hub->buttons()) EXPECT_FALSE(b->isEnabled()) << b->name();
}

TEST_F(ShopFrame, TheEnergyGridCentresItsLastRowAndBadgesTheFourthPack) {
    struct Case {
        std::size_t packs;
        std::vector<platform::Point> at;
    };
    // Cards stand 200 apart across and 288 down, four to a row. A last row with n cards starts at
    // (4 - n) * 100: one card at 300, two at 200, three at 100. A single row of three follows the
    // same rule.
    const std::vector<Case> cases = {
        {3, {{100, 0}, {300, 0}, {500, 0}}},
        {5, {{0, 0}, {200, 0}, {400, 0}, {600, 0}, {300, 288}}},
        {6, {{0, 0}, {200, 0}, {400, 0}, {600, 0}, {200, 288}, {400, 288}}},
        {7, {{0, 0}, {200, 0}, {400, 0}, {600, 0}, {100, 288}, {300, 288}, {500, 288}}},
        {8, {{0, 0}, {200, 0}, {400, 0}, {600, 0}, {0, 288}, {200, 288}, {400, 288}, {600, 288}}},
        {9, {{0, 0}, {200, 0}, {400, 0}, {600, 0}, {0, 288}, {200, 288}, {400, 288}, {600, 288}, {300, 576}}},
    };
    for (const auto& c : cases) {
        EnergyContainer grid([](std::uint32_t) {});
        grid.updateData(packs(c.packs));
        ASSERT_EQ(grid.cards().size(), c.packs);
        for (std::size_t i = 0; i < c.packs; ++i) {
            EXPECT_FLOAT_EQ(grid.cards()[i]->x(), c.at[i].x) << c.packs << " packs, card " << i;
            EXPECT_FLOAT_EQ(grid.cards()[i]->y(), c.at[i].y) << c.packs << " packs, card " << i;
            // The badge goes by position and not by the number of packs, so a grid of three has
            // none.
            EXPECT_EQ(grid.cards()[i]->badge() != nullptr, i == 3) << c.packs << " packs, card " << i;
            EXPECT_EQ(grid.cards()[i]->pack().id, i + 1);
        }
        // The size is fixed and does not follow the cards: with nine packs the third row starts at
        // 576, below the height of 568.
        EXPECT_FLOAT_EQ(grid.width(), 788);
        EXPECT_FLOAT_EQ(grid.height(), 568);
        // A second list is ignored once the cards exist, so a grid cannot be used to show changed
        // packs; it has to be built again.
        grid.updateData(packs(2));
        EXPECT_EQ(grid.cards().size(), c.packs) << "filled once";
    }
}

TEST_F(ShopFrame, TheGridKeepsItsOrderInFarsiAndSitsCentredBelowTheTopBar) {
    setFarsi();
    auto shop = open<EnergyShopScreen>();
    ASSERT_TRUE(shop);
    const auto& cards = shop->grid()->cards();
    ASSERT_EQ(cards.size(), 5u);
    // Unlike the hub's buttons, the cards are not mirrored: pack 1 stays leftmost in Farsi as
    // well.
    EXPECT_LT(cards[0]->x(), cards[1]->x());
    EXPECT_EQ(cards[0]->pack().id, 1u);
    const float W = static_cast<float>(App::DESIGN_W());
    // 788 is the grid's fixed width, and the place is rounded down to a whole unit as on the hub.
    EXPECT_FLOAT_EQ(shop->grid()->x(), std::floor((W - 788) / 2));
    EXPECT_FLOAT_EQ(shop->grid()->y(), 132);
    EXPECT_FALSE(shop->addToHistory);
}

// Every control outside the shop that leads into one opens its screen.
TEST_F(ShopFrame, TheShopControlsOfOtherScreensOpenTheirShops) {
    // Looks the target up when the control is pressed, not when the table is built. A target
    // without an entry, or with an empty function, counts as a failed press instead of throwing.
    auto viaMenu = [](MainMenuHost::Target target) {
        return [target] {
            auto& open = MainMenuLinks::get().open;
            auto it = open.find(target);
            return it != open.end() && it->second && it->second(0);
        };
    };
    struct Case {
        const char* caller;
        std::function<bool()> press;
        std::function<bool(const BaseScr&)> opens;
    };
    // The kind is copied into the returned function because the argument is a temporary that is
    // gone when the check runs.
    auto is = [](auto kind) { return [kind](const BaseScr& s) { return kind.isInstance(s); }; };
    const std::vector<Case> cases = {
        {"main menu shop button", viaMenu(MainMenuHost::Target::Shop), is(ScreenKind::of<MainShopScreen>())},
        {"gold widgets", viaMenu(MainMenuHost::Target::GoldShop), is(ScreenKind::of<GoldLikeShop>())},
        {"energy widgets and the energy popup", viaMenu(MainMenuHost::Target::EnergyShop),
         is(ScreenKind::of<EnergyShopScreen>())},
        {"main menu cue shop", viaMenu(MainMenuHost::Target::CueShop), is(ScreenKind::of<OtherShop>())},
        {"expired cue banner and card", [] { CueShopLink::open(); return true; }, is(ScreenKind::of<OtherShop>())},
        {"profile avatar", [] { return PrivatePlayerProfileUI::avatarShopOpener()(); },
         is(ScreenKind::of<AvatarLikeShop>())},
        {"friends service's challenge", [] { AppFriendsHost().openEnergyShop(); return true; },
         is(ScreenKind::of<EnergyShopScreen>())},
    };
    for (const auto& c : cases) {
        // Openers without a result are wrapped to return true, so for them the check of the opened
        // screen below is the one that decides.
        EXPECT_TRUE(c.press()) << c.caller;
        run(0.1);
        auto now = screens->getCurrentScreen();
        ASSERT_TRUE(now) << c.caller;
        EXPECT_TRUE(c.opens(*now)) << c.caller << " opened " << now->name();
        // Without the purge a case could pass on the screen of the one before it: the two cue shop
        // entries stand next to each other and expect the same class.
        screens->purge();
    }
    // SetUp took this entry out of the link table. The call has to report false and leave the
    // controller without a screen.
    EXPECT_FALSE(ShopLinks::open(ShopKind::FriendSlots)) << "a shop not built yet opens nothing";
    EXPECT_FALSE(screens->getCurrentScreen());
}
