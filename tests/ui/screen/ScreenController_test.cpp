/*
 * Drives the screen controller with probe screens that write the hooks they hear into one journal,
 * and checks the order of those hooks along with the history, the back handlers and the
 * screen-changed event. A test opens or leaves screens, moves time with run, and compares what
 * take returns, which also empties the journal for the next step. The journal is reached through a
 * file-wide pointer: the fixture sets it before a test and clears it only after its closing purge,
 * so hooks heard during that purge still have a vector to write to.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Dev.h"
#include "ui/UiFixture.h"
#include "ui/popups/ConfirmationPopup.h"
#include "ui/screen/BaseScr.h"
#include "ui/screen/ScreenController.h"

namespace {

// Every hook a screen hears, as "<screen>.<hook>" lines in one shared journal.
std::vector<std::string>* journal = nullptr;
int disposals = 0;

// The tag is pure virtual, so note must not be called from this class's constructor, where the
// derived override is not yet in place.
class ProbeScreen : public BaseScr {
public:
    virtual const char* tag() const = 0;
    void note(const std::string& hook) {
        if (journal) journal->push_back(std::string(tag()) + "." + hook);
    }
    void initialize() override { note("initialize"); }
    // Keeps the arguments for later checks and writes their number into the line: opening with (3,
    // -1.0) gives "extra2", opening without arguments gives "extra0".
    void setExtraData(const ExtraData& extra) override {
        extras = extra;
        note("extra" + std::to_string(extra.size()));
    }
    // A null event is the layout pass a screen gets while it is being shown; a real event is a
    // change of the stage. The two words let the journal tell them apart.
    void onStageResize(const platform::Event* e) override { note(e ? "resize" : "layout"); }
    void playEnterAnimations() override { note("enter"); }
    // With no exit time, done runs inside this call, so a switch away from such a screen is
    // complete when open or goBack returns. Otherwise the frame clock holds the callback, and the
    // switch stays pending until the test moves time far enough.
    void playExitAnimations(Callback done) override {
        note("exit");
        if (exitSeconds <= 0) {
            done();
            return;
        }
        platform::FrameClock::main().delayCall(std::move(done), exitSeconds,
                                               std::static_pointer_cast<const void>(shared_from_this()));
    }
    // The line is written before the base class runs, so whatever the base sets off is journalled
    // after it. The removed and dispose hooks keep the same order.
    void onResume() override {
        note("resume");
        BaseScr::onResume();
    }
    void updateData() override { note("update"); }
    void removed() override {
        note("removed");
        BaseScr::removed();
    }
    void onShow() override { note("show"); }
    void dispose() override {
        note("dispose");
        ++disposals;
        BaseScr::dispose();
    }
    ExtraData extras;
    double exitSeconds = 0;
};

// A menu kept in history whose exit takes 0.4 s, as the main menu's does.
struct Menu : ProbeScreen {
    Menu() {
        addToHistory = true;
        exitSeconds = 0.4;
    }
    const char* tag() const override { return "menu"; }
};
struct Shop : ProbeScreen {
    Shop() { addToHistory = true; }
    const char* tag() const override { return "shop"; }
};
// Leaves addToHistory at its default, so it is disposed when another screen replaces it, and it is
// the one probe that counts as a game screen.
struct Match : ProbeScreen {
    const char* tag() const override { return "match"; }
    bool countsAsGameScreen() const override { return true; }
};
struct Bracket : ProbeScreen {
    const char* tag() const override { return "bracket"; }
};

class ScreenControllerTest : public UiTest {
protected:
    // The Dev values are static and outlive a test, so they are put back both here and in
    // TearDown. The base class runs first because the listener needs the application object.
    void SetUp() override {
        UiTest::SetUp();
        journal = &log;
        disposals = 0;
        Dev::goBackToTournamentScr = false;
        Dev::lastLeagueId = 0;
        changes = 0;
        App::_I_().events->addEventListener(App::SCREEN_CHANGED, [this](auto&) { ++changes; });
    }
    // The purge must come before the journal is cleared, because it still sets off hooks. Clearing
    // it afterwards keeps a late hook from writing into a vector that dies with the fixture.
    void TearDown() override {
        screens->purge();
        journal = nullptr;
        Dev::goBackToTournamentScr = false;
        Dev::lastLeagueId = 0;
        UiTest::TearDown();
    }
    // Gives null both when there is no screen and when the current one is of another class, so a
    // plain truth check also checks the class.
    template <class T>
    std::shared_ptr<T> current() {
        return std::dynamic_pointer_cast<T>(screens->getCurrentScreen());
    }
    bool quitAsked() { return popups->isPopupInstanceOfClassDisplayed<ConfirmationPopup>(); }
    // The exchange empties the same vector the journal points to, so the pointer stays good and
    // the next take holds just the hooks heard since this one.
    std::vector<std::string> take() { return std::exchange(log, {}); }

    std::vector<std::string> log;
    int changes = 0;
};

TEST_F(ScreenControllerTest, HooksRunInOrderAndAScreenInHistoryIsResumedNotRebuilt) {
    screens->open<Menu>(3, -1.0);
    EXPECT_EQ(take(), (std::vector<std::string>{"menu.extra2", "menu.initialize", "menu.layout", "menu.enter", "menu.show"}));
    auto menu = current<Menu>();
    ASSERT_TRUE(menu);
    ASSERT_NE(BaseScr::extraAt<int>(menu->extras, 0), nullptr);
    EXPECT_EQ(*BaseScr::extraAt<int>(menu->extras, 0), 3);
    EXPECT_EQ(BaseScr::extraAt<int>(menu->extras, 1), nullptr);  // a double, not an int
    EXPECT_EQ(menu->parent(), screenLayer.get());
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(menu->hasBackHandler());

    screens->open<Shop>();
    EXPECT_EQ(take(), (std::vector<std::string>{"menu.exit"}));
    EXPECT_FALSE(menu->touchable());  // no second action while it leaves
    // 0.3 s is still inside the menu's exit of 0.4 s, so nothing is heard. The next 0.2 s bring
    // the total to 0.5 s: the menu is taken off first, and only then is the shop given its extras
    // and built.
    run(0.3);
    EXPECT_EQ(take(), std::vector<std::string>{});
    run(0.2);
    EXPECT_EQ(take(), (std::vector<std::string>{"menu.removed", "shop.extra0", "shop.initialize", "shop.layout",
                                                "shop.enter", "shop.show"}));
    EXPECT_EQ(changes, 2);
    ASSERT_EQ(screens->history().size(), 1u);
    EXPECT_EQ(screens->history()[0], menu);
    EXPECT_FALSE(menu->isDisposed());
    EXPECT_EQ(menu->parent(), nullptr);
    EXPECT_FALSE(menu->hasBackHandler());
    EXPECT_EQ(screens->backHandlerCount(), 1u);

    auto shop = current<Shop>();
    // The shop has no exit time, so the whole way back happens inside this call. Although the shop
    // asks for history, leaving it backwards disposes it. The menu gets no extras and no
    // initialize; it is resumed and has its data updated before it is shown.
    screens->goBack(true);
    EXPECT_EQ(take(), (std::vector<std::string>{"shop.exit", "shop.removed", "shop.dispose", "menu.resume",
                                                "menu.layout", "menu.enter", "menu.update", "menu.show"}));
    EXPECT_TRUE(shop->isDisposed());
    EXPECT_EQ(current<Menu>(), menu);
    EXPECT_TRUE(menu->touchable());
    EXPECT_TRUE(menu->hasBackHandler());
    EXPECT_EQ(screens->backHandlerCount(), 1u);
    EXPECT_TRUE(screens->history().empty());
    EXPECT_EQ(changes, 3);
}

TEST_F(ScreenControllerTest, BackKeyRunsOnlyTheTopmostHandlerAndNothingOnAnEmptyStack) {
    screens->onBackKey();
    EXPECT_FALSE(quitAsked());
    screens->open<Shop>();
    int popupBacks = 0;
    // This handler is pushed above the one the shop registered, so the first back press must stop
    // here and not reach the quit question.
    auto h = screens->addOnBackPressCallback([&] { ++popupBacks; });
    back();
    EXPECT_EQ(popupBacks, 1);
    EXPECT_FALSE(quitAsked());
    screens->removeOnBackPressCallback(h);
    back();  // the screen's own handler: the first screen asks whether to quit
    EXPECT_TRUE(quitAsked());
}

TEST_F(ScreenControllerTest, TheBackKeyDuringTheMenusExitAnimationIsIgnored) {
    screens->open<Shop>();
    screens->open<Menu>();
    ASSERT_EQ(screens->history().size(), 1u);
    screens->open<Match>();
    // Half of the 0.4 s exit has passed, so the menu is still the current screen. The refused back
    // presses must neither cancel the switch nor add to the count of changes, which ends at 3 for
    // shop, menu and match.
    run(0.2);
    back();  // the menu's handler is still topmost; the switch refuses it
    screens->goBack(true);
    EXPECT_FALSE(quitAsked());
    EXPECT_TRUE(current<Menu>());
    run(0.3);
    EXPECT_TRUE(current<Match>());
    EXPECT_EQ(screens->history().size(), 2u);  // shop, menu
    EXPECT_EQ(changes, 3);
}

TEST_F(ScreenControllerTest, GoingBackFromTheFirstScreenAsksToQuitOnlyWhenAllowed) {
    screens->open<Shop>();
    // The argument says whether the quit question may be asked. With nothing in history, false
    // does nothing and true asks, and the shop stays current either way.
    screens->goBack(false);
    EXPECT_FALSE(quitAsked());
    EXPECT_TRUE(current<Shop>());
    screens->goBack(true);
    EXPECT_TRUE(quitAsked());
    EXPECT_TRUE(current<Shop>());
}

TEST_F(ScreenControllerTest, OpeningTheClassOfTheCurrentScreenDisposesItEvenWhenKeptInHistory) {
    screens->open<Shop>();
    auto first = current<Shop>();
    screens->open<Shop>();
    EXPECT_TRUE(first->isDisposed());
    EXPECT_TRUE(screens->history().empty());
    EXPECT_NE(current<Shop>(), first);
    // A screen that does not ask for history is disposed too.
    screens->open<Match>();
    // The class is compared with the current screen, here the match, and not with the history. So
    // the second shop stays in history while a new one is opened.
    screens->open<Shop>();
    EXPECT_EQ(screens->history().size(), 1u);  // the second shop only
    EXPECT_TRUE(current<Shop>());
}

TEST_F(ScreenControllerTest, AfterATournamentMatchTheFirstGoBackOpensTheBracketAndTheSecondGoesDownTheHistory) {
    screens->tournamentChartScreen = ScreenKind::of<Bracket>("TournamentChartScreen");
    screens->open<Shop>();  // stands for the league screen
    screens->open<Match>();
    // The league id becomes the first extra of the bracket screen, and opening the bracket clears
    // the flag, so the next goBack follows the history again.
    Dev::lastLeagueId = 2;
    Dev::goBackToTournamentScr = true;
    screens->goBack(true);
    auto bracket = current<Bracket>();
    ASSERT_TRUE(bracket);
    ASSERT_NE(BaseScr::extraAt<int>(bracket->extras, 0), nullptr);
    EXPECT_EQ(*BaseScr::extraAt<int>(bracket->extras, 0), 2);
    EXPECT_FALSE(Dev::goBackToTournamentScr);
    EXPECT_EQ(screens->history().size(), 1u);  // the match was not kept
    screens->goBack(true);
    EXPECT_TRUE(current<Shop>());
    EXPECT_TRUE(screens->history().empty());
}

TEST_F(ScreenControllerTest, TheTournamentReturnSurvivesAPurgeAndBeatsTheQuitQuestion) {
    screens->tournamentChartScreen = ScreenKind::of<Bracket>("TournamentChartScreen");
    screens->open<Match>();
    Dev::lastLeagueId = 1;
    Dev::goBackToTournamentScr = true;
    screens->purge();
    EXPECT_FALSE(screens->getCurrentScreen());
    EXPECT_TRUE(Dev::goBackToTournamentScr);
    EXPECT_EQ(Dev::lastLeagueId, 1);
    // The menu is the only screen here, so without the tournament flag this back press would end
    // in the quit question. The bracket is opened and not returned to, which is why the menu goes
    // into history.
    screens->open<Menu>();  // the restart's main menu
    back();
    EXPECT_FALSE(quitAsked());
    run(0.5);
    EXPECT_TRUE(current<Bracket>());
    ASSERT_EQ(screens->history().size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<Menu>(screens->history()[0]));
}

TEST_F(ScreenControllerTest, IgnoreBackPressRefusesEveryGoBackUntilAPurge) {
    screens->tournamentChartScreen = ScreenKind::of<Bracket>("TournamentChartScreen");
    screens->open<Shop>();
    screens->open<Match>();
    Dev::goBackToTournamentScr = true;
    screens->ignoreBackPress = true;
    // Both ways back are refused before the tournament flag is looked at, so the flag is still set
    // for the goBack after the purge.
    screens->goBack(true);
    back();
    EXPECT_TRUE(current<Match>());
    EXPECT_TRUE(Dev::goBackToTournamentScr);
    screens->purge();
    EXPECT_FALSE(screens->ignoreBackPress);
    screens->open<Shop>();
    screens->goBack(true);
    EXPECT_TRUE(current<Bracket>());
}

TEST_F(ScreenControllerTest, APurgeDuringAnExitAbandonsTheSwitchAndTheNextOpenStartsAfresh) {
    screens->open<Menu>();
    auto menu = current<Menu>();
    screens->open<Shop>();
    screens->purge();
    EXPECT_TRUE(menu->isDisposed());
    EXPECT_EQ(screens->backHandlerCount(), 0u);
    EXPECT_EQ(screenLayer->numChildren(), 0u);
    const int before = changes;
    // One second is well past the 0.4 s exit, so an exit callback that still had an effect after
    // the purge would have shown it by now.
    run(1);
    EXPECT_FALSE(screens->getCurrentScreen());  // the abandoned shop was never built
    EXPECT_EQ(changes, before);                   // a purge raises nothing
    screens->open<Match>();
    EXPECT_TRUE(current<Match>());
    EXPECT_FALSE(screens->isSwitching());
    EXPECT_EQ(changes, before + 1);
}

TEST_F(ScreenControllerTest, ASecondOpenDuringAnExitReplacesThePendingTarget) {
    screens->open<Menu>();
    screens->open<Shop>();
    run(0.1);
    // The menu keeps leaving while the target changes: 0.1 s and 0.4 s together pass its 0.4 s
    // exit. The single extra must be the 7 given here.
    screens->open<Match>(7);
    run(0.4);
    auto match = current<Match>();
    ASSERT_TRUE(match);
    ASSERT_EQ(match->extras.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests for the
    // prefix. The log is read without take because the whole run matters.
    for (const auto& line : log) EXPECT_EQ(line.rfind("shop.", 0), std::string::npos) << line;
    EXPECT_EQ(screens->history().size(), 1u);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(screenLayer->numChildren(), 1u);
}

TEST_F(ScreenControllerTest, GameScreensAndDataRefresh) {
    EXPECT_FALSE(screens->isGameScreen());
    screens->open<Shop>();
    EXPECT_FALSE(screens->isGameScreen());
    take();
    screens->updateCrrScrData();
    EXPECT_EQ(take(), (std::vector<std::string>{"shop.update"}));
    screens->open<Match>();
    EXPECT_TRUE(screens->isGameScreen());
    screens->purge();
    EXPECT_FALSE(screens->isGameScreen());
    screens->updateCrrScrData();  // no screen: nothing happens
}

TEST_F(ScreenControllerTest, OnlyTheShownScreenFollowsStageResizes) {
    screens->open<Shop>();
    auto shop = current<Shop>();
    screens->open<Match>();
    take();
    // 1600 by 900 is 1.25 times 1280 by 720 in both directions, hence the scale of 900 / 720. The
    // shop waits in history and must hear nothing.
    stage->setSize(1600, 900);
    EXPECT_EQ(take(), (std::vector<std::string>{"match.resize"}));
    EXPECT_NEAR(App::DRAW_SCALE_FACTOR(), 900.0 / 720, 1e-9);
    EXPECT_FLOAT_EQ(current<Match>()->width(), 1600);
    EXPECT_FLOAT_EQ(current<Match>()->height(), 900);
    screens->goBack(true);
    take();
    stage->setSize(1280, 720);
    EXPECT_EQ(take(), (std::vector<std::string>{"shop.resize"}));
}

TEST_F(ScreenControllerTest, AScreensSizeCannotBeSet) {
    screens->open<Shop>();
    auto shop = current<Shop>();
    // The message has to be compared too, which the throw macro used for the height does not do.
    // FAIL leaves the test if the setter returns normally.
    try {
        shop->setWidth(10);
        FAIL() << "the width was set";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "You cannot modify the width and height of screens...");
    }
    EXPECT_THROW(shop->setHeight(10), std::logic_error);
}

TEST_F(ScreenControllerTest, AHandlerPushedTwiceIsRemovedOncePerRemoval) {
    int runs = 0;
    auto handler = [&] { ++runs; };
    auto older = screens->addOnBackPressCallback(handler);
    auto newer = screens->addOnBackPressCallback(handler);
    // Both registrations hold the same callable, so removal has to go by the returned handle.
    // Taking out the older one leaves one entry, and the next press runs the callable once.
    screens->removeOnBackPressCallback(older);
    back();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(screens->backHandlerCount(), 1u);
    screens->removeOnBackPressCallback(newer);
    back();
    EXPECT_EQ(runs, 1);
}

} // namespace
