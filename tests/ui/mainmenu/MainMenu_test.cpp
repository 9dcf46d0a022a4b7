/*
 * Exercises the main menu on the real screen stack, with pictures, popups, events and frame clock
 * working as in the program. A fake host takes the place of the way out of the menu: it logs each
 * destination and leaves server and rejoin answers to the test. Time passes only through run(), so
 * animation, banner and countdown checks depend on the seconds played before them. The last tests
 * use the program's own host instead, to check its cue card, its links and the start of the
 * tutorial.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../UiFixture.h"
#include "data/local/LocalStorage.h"
#include "data/local/UserPreferences.h"
#include "data/user/EnergyEvents.h"
#include "data/user/UserDataContext.h"
#include "engine/rejoin/AutoRejoinFileManager.h"
#include "engine/assets/AdvancedAssetManager.h"
#include "global/Config.h"
#include "platform/runtime/AppFolders.h"
#include "platform/controls/ScrollContainer.h"
#include "platform/display/Image.h"
#include "ui/badges/CupsComponent.h"
#include "ui/component/Energy.h"
#include "ui/component/Gold.h"
#include "ui/component/LoadingIndicator.h"
#include "ui/component/MainMenuButton.h"
#include "ui/component/RechargeCostComponent.h"
#include "ui/popups/NotificationPopup.h"
#include "ui/popups/ConfirmationPopup.h"
#include "ui/cue/ExpiredCueComponent.h"
#include "ui/mainmenu/AppMainMenuHost.h"
#include "ui/mainmenu/MainMenuLinks.h"
#include "ui/screen/GameScreen.h"
#include "ui/TournamentTimers.h"
#include "ui/screen/MainMenu.h"
#include "utils/StringUtils.h"
#include "ui/screen/ScreenController.h"

namespace {

using Target = MainMenuHost::Target;

// The menu's host: records where the menu leads, answers the free-energy
// request by hand, and keeps a real rejoin record on a clock of its own.
struct FakeHost : MainMenuHost {
    std::vector<std::string> calls;
    // The answer given by open(); false plays a target that has nothing to show, after which the
    // menu must turn its control on again.
    bool opens = true;
    std::int64_t now = 1'800'000'000'000;
    // The clock reads now at each call, so a test ages a record by adding milliseconds to now
    // instead of waiting.
    AutoRejoinFileManager rejoinFile{LocalStorage::create(), [this] { return now; }};
    std::function<void()> rejoinFailed;
    OnData onData;
    OnFail onFail;
    // Kept after removal so a test can check that the card has really lost its parent.
    std::shared_ptr<platform::Container> card;
    bool cueShown = false;

    bool open(Target target, int argument) override {
        // A zero argument is left out: league 0 gives "open:TournamentLeaguesScreen", league 2
        // adds ":2".
        calls.push_back(std::string("open:") + targetName(target) + (argument ? ":" + std::to_string(argument) : ""));
        return opens;
    }
    void showNews(const std::shared_ptr<platform::Container>&) override { calls.push_back("news"); }
    void closeOwnProfile() override { calls.push_back("closeProfile"); }
    std::shared_ptr<platform::DisplayObject> showExpiredCue(std::int32_t cueId, bool modal,
                                                            const std::shared_ptr<platform::Container>& inside) override {
        // The suffix tells the two forms apart: modal when a match is refused, banner when the
        // menu merely reminds the player.
        calls.push_back("expiredCue:" + std::to_string(cueId) + (modal ? ":modal" : ":banner"));
        card = platform::Container::create();
        card->addChild(platform::Quad::create(800, 78));
        if (inside) inside->addChild(card);
        return card;
    }
    void removeExpiredCue(const std::shared_ptr<platform::DisplayObject>& c) override {
        calls.push_back("removeExpiredCue");
        c->removeFromParent();
    }
    bool expiredCueShown() override { return cueShown; }
    // The callbacks are stored and not called, which keeps the menu in its loading state until the
    // test answers.
    void requestFreeEnergy(OnData d, OnFail f) override {
        calls.push_back("getFreeEnergy");
        onData = std::move(d);
        onFail = std::move(f);
    }
    std::optional<AutoRejoinData> savedRejoin() override { return rejoinFile.getSaved(); }
    void clearRejoin() override {
        calls.push_back("clearRejoin");
        rejoinFile.clear();
    }
    // Failure is reported only when a test calls rejoinFailed itself.
    void rejoin(const std::string& room, std::int32_t type, std::function<void()> onFailed) override {
        calls.push_back("rejoin:" + room + ":" + std::to_string(type));
        rejoinFailed = std::move(onFailed);
    }
    void leaveRooms() override { calls.push_back("leaveRooms"); }

    bool has(const std::string& c) const { return std::find(calls.begin(), calls.end(), c) != calls.end(); }
    int count(const std::string& c) const { return static_cast<int>(std::count(calls.begin(), calls.end(), c)); }
};

// Each test starts with a player who passes every check of both match buttons, then spoils the one
// value it is about. build() gives a menu at rest, open() one still moving in.
class MainMenuTest : public UiTest {
protected:
    // The menu's packaged pictures, loaded once: the layout and the taps
    // depend on their real sizes.
    static std::shared_ptr<AdvancedAssetManager>& pictures() {
        // A function-local static is shared by all the tests of the suite, so the pictures are
        // loaded once and put into each test's app.
        static std::shared_ptr<AdvancedAssetManager> assets;
        return assets;
    }
    static void SetUpTestSuite() {
        platform::AppFolders::setPackagedDir(POCKETLINE_PACKAGED_DIR);
        auto assets = std::make_shared<AdvancedAssetManager>(1, false, 720);
        // The loader gets a clock of its own, so the loop below can drive it without moving
        // anything on the main clock.
        platform::FrameClock clock;
        assets->setClock(clock);
        for (const char* folder : {"assets-preload/", "assets/ui/", "assets/hud/", "assets/pprofile/", "assets/shop/",
                                   "assets/tournaments/", "assets/avatars/", "assets/currency/", "assets-en/",
                                   "assets-tournaments/brand-1/assets-en/"})
            assets->enqueue(PackagedFile::of(folder));
        bool loaded = false;
        assets->loadQueue([&](double r) { loaded = r >= 1; });
        // At most 1000 frames of 1/60 s, about 16.7 s of played time; a load that stalls then
        // fails the assertion instead of hanging the run.
        for (int i = 0; i < 1000 && !loaded; ++i) clock.advanceTime(1.0 / 60);
        ASSERT_TRUE(loaded);
        // The local clock ends with this function, so the manager has to be on the main one before
        // that.
        assets->setClock(platform::FrameClock::main());
        pictures() = assets;
    }
    static void TearDownTestSuite() { pictures() = nullptr; }

    void SetUp() override {
        UiTest::SetUp();
        App::_I_().assets = pictures();
        host = std::make_shared<FakeHost>();
        // With no saved record a build rejoins nothing unless the test saves one.
        host->rejoinFile.clear();
        App& app = App::_I_();
        // Energy 10, level 6 and 500 cups against 5, 4 and 300 let the player into both matches,
        // and cue 1 does not expire.
        app.config->priceOnevsOne = 2;
        app.config->priceAdeptGame = 5;
        app.config->levelRequiredAdeptGame = 4;
        app.config->cupsRequiredAdeptGame = 300;
        auto& user = *app.user->userData();
        user.energy = 10;
        user.level = 6;
        user.cups = 500;
        user.gold = 120;
        user.cueCrr = 1;
        // Last seen at 100, so the default news time of -1 counts as old and keeps "news" out of
        // the logs.
        prefs().setNewsTS(100);
        prefs().setTutorialModeOn(false);
    }
    void TearDown() override {
        // The screens go while the app and its services still exist; the base class takes those
        // down last.
        screens->purge();
        menu = nullptr;
        UiTest::TearDown();
    }
    static UserPreferences& prefs() { return *App::_I_().preferences; }
    static UserDataModel& user() { return *App::_I_().user->userData(); }

    // Opens the menu on the screen stack and plays its enter animation out.
    void build(int league = 0, double news = -1) {
        // A failed ASSERT inside open() only leaves open(), so this check is what stops build()
        // from playing frames on a missing menu. One second is longer than the whole enter
        // animation.
        ASSERT_NO_FATAL_FAILURE(open(league, news));
        run(1);
    }
    // Opens the menu on the screen stack, its enter animation just begun.
    void open(int league = 0, double news = -1) {
        // Some tests build several times; the old menu is purged first, so only the new one
        // answers events and adds to the log.
        if (menu) {
            screens->purge();
            menu = nullptr;
        }
        ScreenKind kind = ScreenKind::of<MainMenu>("MainMenu");
        // The factory keeps its own reference to the host and does not depend on the fixture.
        auto h = host;
        // Replacing the kind's factory is how the fake host gets into a menu that the screen
        // controller creates by itself.
        kind.make = [h] { return std::static_pointer_cast<BaseScr>(MainMenu::create(h)); };
        screens->open(kind, league, news);
        menu = std::dynamic_pointer_cast<MainMenu>(screens->getCurrentScreen());
        ASSERT_TRUE(menu);
    }
    void press(const std::shared_ptr<platform::DisplayObject>& o) {
        // Stops at a missing control, which would otherwise be dereferenced in the next line.
        ASSERT_TRUE(o);
        tap(*o);
    }
    std::size_t popupCount() const { return popups->stack().size(); }
    template <class T>
    bool popupShown() const {
        return popups->isPopupInstanceOfClassDisplayed<T>();
    }

    std::shared_ptr<FakeHost> host;
    std::shared_ptr<MainMenu> menu;
};

TEST_F(MainMenuTest, TutorialModeOffersOnlyTheTutorialAndKeepsTheOtherControls) {
    prefs().setTutorialModeOn(true);
    // With energy 0 against a price of 2 an ordinary match would be refused, so the opening
    // further down shows that the energy check is skipped.
    user().energy = 0;  // the tutorial costs nothing
    build(0, 500);
    EXPECT_TRUE(menu->tutorialMode());
    EXPECT_TRUE(menu->oneOnOneButton()->isEnabled());
    for (const auto& b : {menu->plusButton(), menu->friendsButton(), menu->tournamentButton(), menu->leaderboardButton()})
        EXPECT_FALSE(b->isEnabled()) << b->name();
    EXPECT_FALSE(menu->oneOnOneCost()->visible());
    ASSERT_TRUE(menu->tutorialArrow());
    EXPECT_EQ(menu->row()->height(), MainMenu::ROW_HEIGHT_TUTORIAL);
    // The arrow bounces above the 1-on-1 tile.
    const auto tile = menu->oneOnOneButton()->getBounds(stage.get());
    // Measured on the stage like the tile's box, so the two heights can be compared directly.
    const float top0 = menu->tutorialArrow()->getBounds(stage.get()).y;
    run(0.45);
    const float top1 = menu->tutorialArrow()->getBounds(stage.get()).y;
    EXPECT_LT(top0, tile.y);
    EXPECT_NE(top0, top1);
    // News wait for the tutorial.
    EXPECT_FALSE(host->has("news"));
    // The time 500 is newer than the stored 100; it stays unseen, ready for the first resume after
    // the tutorial.
    EXPECT_TRUE(menu->isNewerNews());

    press(menu->plusButton());  // off: nothing
    press(menu->oneOnOneButton());
    // Exactly one entry: the press on the disabled plus button left no trace.
    EXPECT_EQ(host->calls, (std::vector<std::string>{"open:the tutorial match"}));
    EXPECT_EQ(popupCount(), 0u);
    EXPECT_FALSE(menu->row()->touchable());  // the row is off until the menu resumes

    // These controls lie outside the row, so they still answer after the row went off with the
    // tutorial press.
    for (const auto& b : {menu->shopButton(), menu->settingsButton(), menu->newsButton(), menu->telegramButton(),
                          menu->chatButton()})
        press(b);
    press(menu->gold());
    press(menu->energy());
    press(menu->profilePanel());
    EXPECT_TRUE(host->has("open:MainShopScreen"));
    EXPECT_TRUE(host->has("open:SettingsPopup"));
    EXPECT_TRUE(host->has("news"));
    EXPECT_TRUE(host->has("open:the Telegram page"));
    EXPECT_TRUE(host->has("open:ChatPopup"));
    EXPECT_TRUE(host->has("open:GoldShopScreen"));
    EXPECT_TRUE(host->has("open:EnergyShopScreen"));
    EXPECT_TRUE(host->has("open:PrivatePlayerProfilePopup"));
    // A control that opened something turns itself off, as the row does, against a second touch
    // during the switch.
    EXPECT_FALSE(menu->shopButton()->isEnabled());
    EXPECT_EQ(prefs().newsTS(), 500);  // the news button marks them seen
}

TEST_F(MainMenuTest, FirstReturnAfterTheTutorialTurnsTheMenuOn) {
    prefs().setTutorialModeOn(true);
    // Cue 3 with charge 0 is used up, so a banner is due as soon as tutorial mode ends.
    user().cueCrr = 3;
    user().cues[3] = 0;
    build(0, 500);
    EXPECT_FALSE(host->has("expiredCue:3:banner"));  // not in tutorial mode
    press(menu->oneOnOneButton());

    prefs().setTutorialModeOn(false);  // the tutorial was played
    host->calls.clear();
    // Resuming reads the preference again and rebuilds the row in place; the menu is not created
    // anew.
    menu->onResume();
    EXPECT_FALSE(menu->tutorialMode());
    EXPECT_FALSE(menu->tutorialArrow());
    EXPECT_EQ(menu->row()->height(), MainMenu::ROW_HEIGHT);
    EXPECT_TRUE(menu->oneOnOneCost()->visible());
    for (const auto& b : {menu->plusButton(), menu->friendsButton(), menu->tournamentButton(), menu->leaderboardButton()})
        EXPECT_TRUE(b->isEnabled()) << b->name();
    EXPECT_TRUE(menu->row()->touchable());
    // The full list fixes the order: the cue banner, then the postponed news, then leaving the
    // rooms.
    EXPECT_EQ(host->calls, (std::vector<std::string>{"expiredCue:3:banner", "news", "leaveRooms"}));
    EXPECT_FALSE(menu->isNewerNews());
    EXPECT_EQ(prefs().newsTS(), 500);

    // A later resume checks the cue again (once the banner has gone); the news came once.
    run(5.1);
    host->calls.clear();
    menu->onResume();
    EXPECT_EQ(host->calls, (std::vector<std::string>{"expiredCue:3:banner", "leaveRooms"}));
}

TEST_F(MainMenuTest, MatchButtonsRunTheEntryChecksAndOpenMatchmaking) {
    build();
    press(menu->oneOnOneButton());
    press(menu->plusButton());  // the row went off with the first switch
    // One entry for two taps: the second finds the row untouchable. Only onResume turns it on
    // again, which is why it is called between the presses that follow.
    EXPECT_EQ(host->calls, (std::vector<std::string>{"open:FindOpponentScreen"}));
    menu->onResume();
    host->calls.clear();
    press(menu->plusButton());
    EXPECT_EQ(host->calls, (std::vector<std::string>{"open:FindOpponentScreen (Plus)"}));
    menu->onResume();
    host->calls.clear();

    // Too little energy for Plus with too low a level: only the energy question.
    user().energy = 4;
    user().level = 1;
    // Energy 4 of 5 and level 1 of 4 both fail, and the energy check comes first.
    press(menu->plusButton());
    EXPECT_TRUE(host->calls.empty());
    ASSERT_EQ(popupCount(), 1u);
    EXPECT_TRUE(popupShown<ConfirmationPopup>());
    popups->removeAllPopups();

    // Energy equal to the price is enough, so the level check now decides and gives a plain notice
    // instead of a question.
    user().energy = 5;
    press(menu->plusButton());
    EXPECT_TRUE(popupShown<NotificationPopup>());
    EXPECT_TRUE(host->calls.empty());
    popups->removeAllPopups();

    // A used-up cue blocks both buttons with the modal card.
    user().level = 4;
    // Level 4 and 300 cups are exactly what Plus asks and energy 5 covers both prices, so the cue
    // is the only check left to fail.
    user().cups = 300;
    user().cueCrr = 6;
    user().cues[6] = 0;
    press(menu->oneOnOneButton());
    press(menu->plusButton());
    // Two entries, because a refusal does not turn the row off and the second tap still arrives.
    EXPECT_EQ(host->calls, (std::vector<std::string>{"expiredCue:6:modal", "expiredCue:6:modal"}));
    EXPECT_TRUE(menu->row()->touchable());
}

TEST_F(MainMenuTest, NotEnoughEnergyOkOpensTheEnergyShopOnceTheQuestionIsGone) {
    build();
    // One below the one-on-one price of 2.
    user().energy = 1;
    press(menu->oneOnOneButton());
    ASSERT_TRUE(popupShown<ConfirmationPopup>());
    // Lets the popup finish coming in, so the tap lands on a button that stands still.
    run(1);
    auto popup = std::dynamic_pointer_cast<ConfirmationPopup>(popups->stack().back()->popup());
    ASSERT_TRUE(popup);
    press(popup->okButton());
    // OK only starts the closing; the shop waits for its end, so the popup and the next screen do
    // not overlap.
    EXPECT_TRUE(host->calls.empty());
    run(1);
    EXPECT_EQ(popupCount(), 0u);
    EXPECT_EQ(host->calls, (std::vector<std::string>{"open:EnergyShopScreen"}));
}

TEST_F(MainMenuTest, ControlThatFindsNothingToOpenTurnsOnAgain) {
    // The host still logs the call but answers false, so the log shows the attempt and the
    // controls show the recovery.
    host->opens = false;
    build();
    press(menu->friendsButton());
    EXPECT_TRUE(host->has("open:PlayWithFriendScreen"));
    EXPECT_TRUE(menu->row()->touchable());
    press(menu->shopButton());
    EXPECT_TRUE(menu->shopButton()->isEnabled());
    // Reaches the host only because the failed friends press left the row touchable.
    press(menu->tournamentButton());
    EXPECT_TRUE(host->has("open:TournamentLeaguesScreen"));
}

TEST_F(MainMenuTest, NewsShowOnlyWhenNewerThanTheLastSeen) {
    struct Case {
        double news;
        bool shown;
    };
    // The limit is strict: 100 against a stored 100 counts as seen, 101 does not.
    for (const Case c : {Case{-1, false}, Case{100, false}, Case{99, false}, Case{101, true}}) {
        SCOPED_TRACE(c.news);
        // Set back for every case, because showing the news at 101 stores 101.
        prefs().setNewsTS(100);
        host->calls.clear();
        build(0, c.news);
        EXPECT_EQ(host->has("news"), c.shown);
        // The stored time moves only when the news is shown; older news must not pull it back to
        // 99 or -1.
        EXPECT_EQ(prefs().newsTS(), c.shown ? 101 : 100);
        EXPECT_FALSE(menu->isNewerNews());
    }
}

TEST_F(MainMenuTest, RejoinsARecordAtMostTwentyMinutesOld) {
    // None saved: nothing.
    build();
    // Without a record there is nothing to clear, so the file is left alone.
    EXPECT_FALSE(host->has("clearRejoin"));

    // Saved exactly 20 minutes ago: cleared first, then rejoined.
    host->rejoinFile.save("Quick_1_2", 1);
    // An age equal to the limit still counts as fresh.
    host->now += AutoRejoinFileManager::MAX_AGE_MS;
    host->calls.clear();
    build();
    // The record goes before the rejoin begins, so a rejoin that breaks off cannot be started from
    // it again. Later calls of the build are not compared here.
    EXPECT_EQ(std::vector<std::string>(host->calls.begin(), host->calls.begin() + 2),
              (std::vector<std::string>{"clearRejoin", "rejoin:Quick_1_2:1"}));
    EXPECT_FALSE(host->rejoinFile.getSaved());
    // A failed rejoin clears the record again (a new one saved meanwhile goes too).
    host->rejoinFile.save("Quick_1_2", 1);
    ASSERT_TRUE(host->rejoinFailed);
    // Plays the failure by hand, since the fake host never reports one.
    host->rejoinFailed();
    EXPECT_FALSE(host->rejoinFile.getSaved());

    // One millisecond older: ignored and left in place.
    host->rejoinFile.save("Tour_7", 3);
    host->now += AutoRejoinFileManager::MAX_AGE_MS + 1;
    host->calls.clear();
    build();
    EXPECT_FALSE(host->has("clearRejoin"));
    // Searches by prefix because room and type follow it; rfind with position 0 matches only at
    // the start of the string.
    EXPECT_EQ(std::count_if(host->calls.begin(), host->calls.end(),
                            [](const std::string& c) { return c.rfind("rejoin:", 0) == 0; }),
              0);
    // Back at the moment of saving, the record can be read again, so the menu passed over it
    // without deleting it.
    host->now -= AutoRejoinFileManager::MAX_AGE_MS + 1;
    EXPECT_TRUE(host->rejoinFile.getSaved());
}

TEST_F(MainMenuTest, ExpiredCueBannerShowsForFiveSecondsUnlessTheCardIsUp) {
    user().cueCrr = 4;
    user().cues[4] = 0;
    // The host says a cue card is already on screen, and the menu must not add a banner to it.
    host->cueShown = true;
    build();
    EXPECT_FALSE(menu->cueBanner());

    host->cueShown = false;
    build();  // the enter animation took 1 s of the 5
    ASSERT_TRUE(menu->cueBanner());
    EXPECT_TRUE(host->has("expiredCue:4:banner"));
    // 1 s in build plus 3.9 s makes 4.9 s, just inside the five seconds; the next 0.2 s brings it
    // to 5.1 s and past them.
    run(3.9);
    EXPECT_TRUE(menu->cueBanner());
    run(0.2);
    EXPECT_FALSE(menu->cueBanner());
    // The menu forgetting the banner is not enough: the host must have taken it off the display
    // too.
    EXPECT_FALSE(host->card->parent());
    // Every return to a menu built outside tutorial mode shows it again.
    menu->onResume();
    EXPECT_TRUE(menu->cueBanner());
}

TEST_F(MainMenuTest, FreeEnergyButtonFollowsThePhases) {
    App& app = App::_I_();
    app.user->updateFromVO({{"fet", 0}});  // the gift is ready: phase 2
    ASSERT_EQ(app.user->freeEnergyPhase(), 2);
    build();
    ASSERT_TRUE(menu->freeEnergyButton());
    EXPECT_EQ(menu->freeEnergy().action(), 2);

    // Phase 1 brings no action of its own, so the one already set stays.
    app.events->dispatchEventWith(EnergyEvents::ON_FREE_ENERGY_TIMER, 1);
    EXPECT_EQ(menu->freeEnergy().action(), 2);
    app.events->dispatchEventWith(EnergyEvents::ON_FREE_ENERGY_TIMER, 0);
    EXPECT_EQ(menu->freeEnergy().action(), 0);
    // Action 0 leads to the password popup, not to a gift request.
    press(menu->freeEnergyButton());
    EXPECT_TRUE(host->has("open:EditPasswordPopup"));
    // Once the details are filled in, the offer for action 0 has served its purpose and its button
    // goes.
    app.events->dispatchEventWith(EnergyEvents::INFO_FILLED);
    EXPECT_FALSE(menu->freeEnergyButton());

    // Back again, at its place at once.
    app.events->dispatchEventWith(EnergyEvents::ON_FREE_ENERGY_TIMER, 2);
    ASSERT_TRUE(menu->freeEnergyButton());
    // Checked without playing a frame: a button brought by the timer does not wait for an
    // animation.
    EXPECT_TRUE(menu->freeEnergyButton()->parent());
    press(menu->freeEnergyButton());
    ASSERT_TRUE(host->has("getFreeEnergy"));
    ASSERT_TRUE(menu->loading());
    EXPECT_TRUE(menu->loading()->parent());
    // The answer closes the loading sign, removes the button and updates the user, all within this
    // call.
    host->onData({{"ud", {{"e", 15}, {"g", 130}, {"fet", 3600}, {"fer", 1}}}});
    EXPECT_FALSE(menu->loading());
    EXPECT_FALSE(menu->freeEnergyButton());
    EXPECT_EQ(user().energy, 15);
    // The panel follows the user data without the menu being rebuilt.
    EXPECT_EQ(menu->energy()->txt()->text(), "15");
    // The new fet of 3600 sets the wait going again, so phase 2 becomes phase 1.
    EXPECT_EQ(app.user->freeEnergyPhase(), 1);
}

TEST_F(MainMenuTest, FreeEnergyNetworkFailureShowsTheRetryDialog) {
    App::_I_().user->updateFromVO({{"fet", 0}});
    build();
    press(menu->freeEnergyButton());
    host->onFail(ServerError(ServerError::IO_ERROR));
    EXPECT_FALSE(menu->loading());
    // The mark left by the shared error handling shows that the failure was passed on to it. The
    // button stays, so the gift can still be asked for.
    EXPECT_TRUE(ServerUtils::isErrorHandled());
    EXPECT_TRUE(menu->freeEnergyButton());
}

TEST_F(MainMenuTest, GuestMarkGoesWhenAPasswordIsSet) {
    prefs().setIsUserGuest(true);
    build();
    ASSERT_TRUE(menu->guestMark());
    // A reference of its own lets the test look at the mark after the menu has let go of it.
    auto mark = menu->guestMark();
    prefs().setIsUserGuest(false);  // raises "setPassword"
    EXPECT_FALSE(menu->guestMark());
    EXPECT_FALSE(mark->parent());
}

TEST_F(MainMenuTest, FriendRequestsMarkTheFriendsButtonUntilItIsPressed) {
    // League 2 gives the tournament tile its participation mark and is later passed on as the
    // argument of that tile.
    build(2);
    EXPECT_FALSE(menu->requestMark()->visible());
    ASSERT_TRUE(menu->participationMark());
    App::_I_().events->dispatchEventWith("friendsRequests");
    EXPECT_TRUE(menu->requestMark()->visible());
    press(menu->friendsButton());
    // Pressing the button counts as having seen the requests, so the mark goes at once, not on the
    // next resume.
    EXPECT_FALSE(menu->requestMark()->visible());
    // This tap is lost, because the friends press switched the row off; the one after onResume
    // gets through.
    press(menu->tournamentButton());  // the row is off now
    menu->onResume();
    press(menu->tournamentButton());
    EXPECT_TRUE(host->has("open:TournamentLeaguesScreen:2"));
}

TEST_F(MainMenuTest, ExitAnimationTakesTouchesAwayAndFinishesOnce) {
    build();
    EXPECT_TRUE(menu->isEnterAnimationOver());
    int finished = 0;
    // The callback counts its calls, because the screen switch hangs on it: no call would stall
    // the switch, a second would finish it twice.
    menu->playExitAnimations([&] { ++finished; });
    EXPECT_FALSE(menu->isEnterAnimationOver());
    EXPECT_FALSE(menu->touchable());
    EXPECT_TRUE(host->has("closeProfile"));
    // At 0.2 s the animation is still running; by 0.5 s it has ended and reported.
    run(0.2);
    EXPECT_EQ(finished, 0);
    run(0.3);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(menu->touchable());
    // The second wave is off screen, the row stays.
    EXPECT_GT(menu->cups()->y(), App::DESIGH_H);
    EXPECT_LT(menu->row()->y() + menu->row()->height(), App::DESIGH_H);
    // One more second shows that no leftover tween calls the callback again.
    run(1);
    EXPECT_EQ(finished, 1);

    // Back: the enter animation brings everything in again.
    menu->onResume();
    EXPECT_FALSE(menu->isEnterAnimationOver());
    run(1);
    EXPECT_TRUE(menu->isEnterAnimationOver());
    EXPECT_LT(menu->cups()->y() + menu->cups()->height(), App::DESIGH_H);
}

// The tournament tile counts down to league 1's start on the timers' ticks
// and drops the countdown when league 1 starts; a menu built after the start
// shows none, and a disposed one leaves nothing on the timers.
TEST_F(MainMenuTest, TournamentCountdownFollowsTheTimers) {
    auto& timers = *App::_I_().tourTimer;
    timers.offsetBetweenLeagues = 60;
    // 3725 s is 1 h 2 min 5 s, far more than this part of the test plays, so the start cannot come
    // too early.
    timers.start(3725);
    build();
    ASSERT_TRUE(menu->tournamentCountdown());
    ASSERT_TRUE(menu->tournamentCountdownShadow());
    const std::string first = menu->tournamentCountdown()->text();
    // The expected text is taken from the timers, so the check holds whatever number of ticks has
    // passed.
    EXPECT_EQ(first, StringUtils::secondsToString(static_cast<long long>(timers.getTimeToTournament())));
    EXPECT_EQ(menu->tournamentCountdownShadow()->text(), first);
    // The label is a sibling of the tile, not its child, so it does not go with the tile by itself
    // and the menu has to remove it.
    EXPECT_EQ(menu->tournamentCountdown()->parent(), menu->tournamentButton()->parent());
    run(2);
    EXPECT_NE(menu->tournamentCountdown()->text(), first);
    EXPECT_EQ(menu->tournamentCountdown()->text(),
              StringUtils::secondsToString(static_cast<long long>(timers.getTimeToTournament())));
    // League 1 starts: both labels go and the ticks stop reaching the menu.
    timers.start(1.5);
    // The 1.5 s run out within these 2.5 s, with ticks left over that must find no label to write
    // to.
    run(2.5);
    EXPECT_TRUE(timers.isLegendsStart());
    EXPECT_FALSE(menu->tournamentCountdown());
    EXPECT_FALSE(menu->tournamentCountdownShadow());
    // Only the countdown ends; the tile still opens the tournaments.
    EXPECT_TRUE(menu->tournamentButton()->isEnabled());

    // Built after the start: no countdown.
    build();
    EXPECT_FALSE(menu->tournamentCountdown());

    // Disposed with the countdown running: its handlers leave the timers.
    timers.start(500);
    build();
    ASSERT_TRUE(menu->tournamentCountdown());
    // This reference keeps the label alive after the menu is gone, so its text can be read at the
    // end.
    auto label = menu->tournamentCountdown();
    const std::string shown = label->text();
    screens->purge();
    menu = nullptr;  // gone: a handler left on the timers would reach freed memory
    run(3);
    // Three seconds of ticks would have changed the text if a handler were still attached.
    EXPECT_EQ(label->text(), shown);
    EXPECT_FALSE(label->parent());
}

TEST_F(MainMenuTest, DisposalDropsListenersTimersAndLateAnswers) {
    App& app = App::_I_();
    app.user->updateFromVO({{"fet", 0}});
    user().cueCrr = 4;
    user().cues[4] = 0;
    build();
    press(menu->freeEnergyButton());
    ASSERT_TRUE(host->onData);
    // Taken with the banner's timer running, so a drop after the purge shows that the menu took
    // its entries off the shared clock.
    const auto clockBefore = platform::FrameClock::main().size();
    screens->purge();
    // The fixture's pointer keeps the object alive, so it can be asked about its state after
    // disposal.
    EXPECT_TRUE(menu->disposed());
    EXPECT_FALSE(menu->loading());
    EXPECT_LT(platform::FrameClock::main().size(), clockBefore);  // the banner's timer and the tweens are gone

    host->calls.clear();
    // The answer arrives after the menu has gone: energy stays at the 10 given in SetUp, not 99.
    host->onData({{"ud", {{"e", 99}, {"fer", 1}}}});
    EXPECT_EQ(user().energy, 10);
    host->onFail(ServerError(ServerError::NETWORK_ERROR));
    EXPECT_FALSE(ServerUtils::isErrorHandled());
    // Sends every event the menu listened to. The argument 2 would have brought the gift button
    // back on the timer event.
    for (const char* type : {"friendsRequests", EnergyEvents::ON_FREE_ENERGY_TIMER, EnergyEvents::INFO_FILLED,
                             App::EVENT_PASSWORD_SET})
        app.events->dispatchEventWith(type, 2);
    EXPECT_TRUE(host->calls.empty());
}

// An empty screen, so what the tests see comes from the menu and the controller alone.
struct OtherScreen : BaseScr {
    void initialize() override {}
};

TEST_F(MainMenuTest, WaitsInHistoryUnderTheNextScreenAndResumesOnBack) {
    build();
    press(menu->friendsButton());
    EXPECT_FALSE(menu->row()->touchable());
    screens->open(ScreenKind::of<OtherScreen>("OtherScreen"));
    run(0.2);  // the menu's exit animation runs
    // The controller keeps the menu current until its exit animation reports its end.
    EXPECT_EQ(screens->getCurrentScreen(), menu);
    // A back key taken during the switch would bring up the quit question on a menu that is
    // already leaving.
    back();  // ignored meanwhile
    EXPECT_EQ(popupCount(), 0u);
    // 0.6 s in all, past the half second the exit animation needs.
    run(0.4);
    ASSERT_NE(screens->getCurrentScreen(), menu);
    ASSERT_EQ(screens->history().size(), 1u);
    // The same object waits in history, not disposed, so the way back resumes it instead of
    // building a new one.
    EXPECT_EQ(screens->history()[0], menu);
    EXPECT_FALSE(menu->disposed());

    host->calls.clear();
    back();  // the other screen goes back to the menu
    EXPECT_EQ(screens->getCurrentScreen(), menu);
    // The friends press had switched the row off; resuming is what turns it on again.
    EXPECT_TRUE(menu->row()->touchable());
    // Only the rooms are left: the cue is fine and there is no fresh news, so the resume does
    // nothing else the host can see.
    EXPECT_EQ(host->calls, (std::vector<std::string>{"leaveRooms"}));
    run(1);
    EXPECT_TRUE(menu->isEnterAnimationOver());
    back();  // the bottom screen asks whether to quit
    EXPECT_TRUE(popupShown<ConfirmationPopup>());
}

// The next screen opens whenever the menu's enter animation is cut short: at
// once (a rejoin's game opens on the menu's first frames), while the row
// rises, and while the second wave comes in. Back on the menu, all of it is in place.
TEST_F(MainMenuTest, AScreenOpenedDuringTheEnterAnimationOpensAndTheMenuReturnsWhole) {
    for (double after : {0.0, 0.2, 0.45, 0.7}) {
        SCOPED_TRACE("the next screen opened after " + std::to_string(after) + " s");
        // Uses open() and not build(), because build() would play the enter animation to its end.
        ASSERT_NO_FATAL_FAILURE(open());
        run(after);
        // Guards the case itself: if the animation were over by now, the rest would pass without
        // testing an interruption.
        ASSERT_FALSE(menu->isEnterAnimationOver());
        screens->open(ScreenKind::of<OtherScreen>("OtherScreen"));
        // Long enough for whatever is left of the entrance and for the exit after it.
        run(1.5);
        ASSERT_NE(screens->getCurrentScreen().get(), menu.get()) << "the switch never finished";
        ASSERT_EQ(screens->history().size(), 1u);
        EXPECT_EQ(screens->history()[0].get(), menu.get());
        // Back must resume the menu from any of the four cut-off points, including those where
        // parts had not arrived yet.
        back();
        ASSERT_EQ(screens->getCurrentScreen().get(), menu.get());
        run(1.5);
        EXPECT_TRUE(menu->isEnterAnimationOver());
        // A bottom edge above the design height means the whole row is on screen, not stranded on
        // its way in.
        EXPECT_LT(menu->row()->y() + menu->row()->height(), App::DESIGH_H);
        EXPECT_LT(menu->cups()->y() + menu->cups()->height(), App::DESIGH_H);
        EXPECT_TRUE(menu->touchable());
    }
}

TEST_F(MainMenuTest, FarsiMirrorsTheMenu) {
    // Set before the build, so the menu is laid out for the mirrored direction from the start.
    setFarsi();
    build();
    const float W = static_cast<float>(App::DESIGN_W());
    // Settings at the right, gold at the left, the row read from the right.
    EXPECT_GT(menu->settingsButton()->x(), W / 2);
    EXPECT_LT(menu->gold()->x(), W / 2);
    // Measured in the menu's own coordinates, so the stage's scale plays no part in the
    // comparison.
    const auto one = menu->oneOnOneButton()->getBounds(menu.get());
    const auto board = menu->leaderboardButton()->getBounds(menu.get());
    EXPECT_GT(one.x, board.x);
    EXPECT_GT(menu->profilePanel()->x(), W / 2);
}

} // namespace

namespace {

TEST_F(MainMenuTest, ProgramsHostShowsTheExpiredCueCardModalOrAsABannerInsideTheMenu) {
    AppMainMenuHost app;
    // A plain container on the screen layer does for the menu here, as the host only needs a
    // parent for the banner.
    auto inside = platform::Container::create();
    screenLayer->addChild(inside);
    // Counted beforehand, so the checks look at the difference and not at how many handlers the
    // fixture has.
    const auto handlers = screens->backHandlerCount();
    auto banner = app.showExpiredCue(7, false, inside);
    ASSERT_TRUE(std::dynamic_pointer_cast<ExpiredCueComponent>(banner));
    EXPECT_TRUE(app.expiredCueShown());
    EXPECT_EQ(screens->backHandlerCount(), handlers);  // the banner leaves the back key alone
    bool insideMenu = false;
    // Goes up the whole chain of parents, so the banner may sit any number of levels below the
    // given container.
    for (auto* p = banner->parent(); p; p = p->parent()) insideMenu |= p == inside.get();
    EXPECT_TRUE(insideMenu);
    run(1);
    app.removeExpiredCue(banner);
    // Gives the removal time to finish before the host is asked whether a card is still shown.
    run(1);
    EXPECT_FALSE(app.expiredCueShown());

    auto card = app.showExpiredCue(7, true, nullptr);
    EXPECT_TRUE(std::dynamic_pointer_cast<ExpiredCueComponent>(card));
    EXPECT_TRUE(app.expiredCueShown());
    // The modal card adds exactly one handler, so the back key reaches the card before the screen
    // below it.
    EXPECT_EQ(screens->backHandlerCount(), handlers + 1);
}

TEST_F(MainMenuTest, ProgramsHostAnswersFalseForATargetNobodyInstalled) {
    AppMainMenuHost app;
    auto& links = MainMenuLinks::get().open;
    // The links are shared by the whole program, so this copy is put back at the end. The checks
    // are EXPECT, which carry on after a failure, so the restoring line is still reached.
    auto saved = links;
    links.clear();
    EXPECT_FALSE(app.open(MainMenuHost::Target::Leaderboard, 0));
    int argument = -1;
    // The lambda refers to a local variable and must not stay in the shared links after the test
    // returns; the restore below removes it.
    links[MainMenuHost::Target::Tournaments] = [&](int a) {
        argument = a;
        return true;
    };
    EXPECT_TRUE(app.open(MainMenuHost::Target::Tournaments, 3));
    EXPECT_EQ(argument, 3);
    links = saved;
}

} // namespace

namespace {

TEST_F(MainMenuTest, TutorialModesOneOnOneOpensTheTutorialOnTheGameScreen) {
    prefs().setTutorialModeOn(true);
    // Drops whatever was installed for the tutorial, so the press goes the way the program's own
    // host provides.
    MainMenuLinks::get().open.erase(MainMenuHost::Target::Tutorial);
    ScreenKind kind = ScreenKind::of<MainMenu>("MainMenu");
    // This menu gets the real host, so nothing is logged and the test looks at the screens that
    // result.
    kind.make = [] { return std::static_pointer_cast<BaseScr>(MainMenu::create(std::make_shared<AppMainMenuHost>())); };
    screens->open(kind, 0, -1.0);
    auto shown = std::dynamic_pointer_cast<MainMenu>(screens->getCurrentScreen());
    ASSERT_TRUE(shown);
    run(1);
    press(shown->oneOnOneButton());
    run(1);  // the menu's exit animation
    auto game = std::dynamic_pointer_cast<GameScreen>(screens->getCurrentScreen());
    ASSERT_TRUE(game);
    // The game screen must have received match parameters, not just have been opened empty.
    ASSERT_TRUE(game->params());
    // The menu waits in history under the match.
    ASSERT_EQ(screens->history().size(), 1u);
    EXPECT_EQ(screens->history()[0], shown);
}

// The row keeps 25 between every two tiles and lines their bottoms up, with
// the tournament tile's participation mark on it or not, in both directions;
// the mark stays on its tile.
TEST_F(MainMenuTest, TilesStandTwentyFiveApartWhateverTheyCarry) {
    for (bool farsi : {false, true})
        for (int league : {0, 2}) {
            SCOPED_TRACE(std::string(farsi ? "Farsi" : "English") + " league " + std::to_string(league));
            App::_I_().languages->language(farsi ? 2 : 1);
            build(league);
            // A tile's box on the stage: its place and its picture's size.
            auto box = [&](MainMenuButton& b) {
                // localToGlobal gives stage coordinates but width() does not include the menu's
                // scale, so the sizes are multiplied by it to match.
                const auto at = b.localToGlobal({0, 0});
                return platform::Rectangle{at.x, at.y, b.width() * menu->scaleX(), b.height() * menu->scaleY()};
            };
            std::vector<platform::Rectangle> tiles;
            for (const auto& b : {menu->oneOnOneButton(), menu->plusButton(), menu->friendsButton(),
                                  menu->tournamentButton(), menu->leaderboardButton()})
                tiles.push_back(box(*b));
            // Farsi lays the tiles out from the right; sorting by x makes list neighbours real
            // neighbours in both directions.
            std::sort(tiles.begin(), tiles.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
            for (std::size_t i = 1; i < tiles.size(); ++i) {
                // At scale 1 a tile at x 100 with width 200 must be followed by one at 325. The
                // tolerance of 0.01 takes up float rounding.
                EXPECT_NEAR(tiles[i].x - (tiles[i - 1].x + tiles[i - 1].width), MainMenu::ROW_GAP * menu->scaleX(), 0.01)
                    << "between tiles " << i - 1 << " and " << i << " from the left";
                EXPECT_NEAR(tiles[i].y + tiles[i].height, tiles[0].y + tiles[0].height, 0.01) << "tile " << i << "'s bottom";
            }
            if (league) {
                ASSERT_TRUE(menu->participationMark());
                const auto mark = menu->participationMark()->getBounds(stage.get());
                const auto tile = box(*menu->tournamentButton());
                // The mark may not stick out to the left, the top or the right, where it would eat
                // into the gap or go past the tile's upper edge.
                EXPECT_GE(mark.x, tile.x);
                EXPECT_GE(mark.y, tile.y);
                EXPECT_LE(mark.x + mark.width, tile.x + tile.width);
            }
        }
}

} // namespace
