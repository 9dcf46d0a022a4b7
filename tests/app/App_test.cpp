/*
 * Runs the application object against doubles for its popups, screens, overlay, assets, sounds,
 * server and rooms. The doubles note their calls in one shared Journal, so a test can compare the
 * order of steps across different services. The fixture gives each of its tests a new application
 * object and a storage folder of its own, then puts the previous folder back. Two further tests
 * work without the fixture, because they concern the static stage size and the end of the process.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "App.h"
#include "data/local/UserPreferences.h"
#include "data/user/UserDataContext.h"
#include "engine/friends/IFriendsManager.h"
#include "global/Config.h"
#include "lang/LanguageManager.h"
#include "platform/runtime/AppFolders.h"
#include "support/TestDirs.h"

namespace {

// One log shared by every double, so the tests see the order of the steps.
struct Journal {
    // Tests clear this list between phases, so that a comparison covers the steps of one phase and
    // nothing before it.
    std::vector<std::string> steps;
    void add(const std::string& s) { steps.push_back(s); }
};

// Notes a message popup as kind, title and message, with the title first although the calls pass
// the message first. The actions of confirmations and update popups are stored and not run, so the
// test decides when the player answers.
struct FakePopups : IPopupController {
    explicit FakePopups(Journal& j) : j(j) {}
    void purge() override { j.add("popups.purge"); }
    void showNotification(const std::string& m, const std::string& t, Action) override { j.add("notify:" + t + "|" + m); }
    void showConfirmation(const std::string& m, const std::string& t, Action ok, Action cancel) override {
        j.add("confirm:" + t + "|" + m);
        lastOk = std::move(ok);
        lastCancel = std::move(cancel);
    }
    // The player's answers to the last confirmation. The popup removes itself
    // and then runs the action given for that answer, if any.
    void answerYes() {
        // The stored action is emptied before it runs. A second answer therefore does nothing, and
        // a confirmation opened from inside the action keeps its own new action.
        if (auto ok = std::exchange(lastOk, nullptr)) ok();
    }
    void answerNo() {
        // Drops the yes action, so that a later answerYes cannot run one belonging to a question
        // already declined.
        lastOk = nullptr;
        if (auto cancel = std::exchange(lastCancel, nullptr)) cancel();
    }
    // The seconds are cut to a whole number, so 90.0 is noted as 90.
    void showBan(double s, const std::string& text) override { j.add("ban:" + std::to_string(int(s)) + ":" + text); }
    void showUpdate(Action onClosed) override {
        j.add("update");
        updateClosed = std::move(onClosed);
    }
    void showCurrencyRecieved(const std::string&, const std::string&, const std::string&) override { j.add("currency"); }
    Journal& j;
    Action lastOk, lastCancel, updateClosed;
};

struct FakeScreens : IScreenController {
    explicit FakeScreens(Journal& j) : j(j) {}
    void purge() override { j.add("screens.purge"); }
    void openSignUp(std::function<void(double)> c) override {
        // Notes just whether a continuation was given; the double does not run it.
        j.add(c ? "signup(with continuation)" : "signup");
    }
    Handle addOnBackPressCallback(BackHandler h) override {
        // Handles count up from 1 and are not reused, so removing by an old handle cannot hit a
        // handler added later.
        handlers.push_back({next, std::move(h)});
        j.add("back+");
        return next++;
    }
    void removeOnBackPressCallback(Handle h) override {
        // An unknown handle erases nothing, yet the call is still noted, so tests look at
        // `handlers` to see what was really removed.
        std::erase_if(handlers, [h](auto& p) { return p.first == h; });
        j.add("back-");
    }
    Journal& j;
    Handle next = 1;
    std::vector<std::pair<Handle, BackHandler>> handlers;
};

// Keeps the language codes in a list of its own, so they do not appear among the journal's steps.
struct FakePush : IPushNotificationManager {
    void setLanguage(const std::string& code) override { codes.push_back(code); }
    void scheduleFreeEnergyNotification(double) override {}
    std::vector<std::string> codes;
};

struct FakeOverlay : IOverlayManager {
    explicit FakeOverlay(Journal& j) : j(j) {}
    void purge() override { j.add("overlay.purge"); }
    void toast(const std::string& t, int len) override { j.add("toast:" + t + ":" + std::to_string(len)); }
    IPushNotificationManager& push() override { return pushClient; }
    Journal& j;
    FakePush pushClient;
};

// Replaces purge alone and does not call the base version, so the journal entry is the whole
// effect of a purge here.
struct FakeAssets : AdvancedAssetManager {
    explicit FakeAssets(Journal& j) : j(j) {}
    void purge() override { j.add("assets.purge"); }
    Journal& j;
};

// A native player that is never opened: the application's sounds over it
// are silent, and the test hears the purge.
struct NoNativeSounds : INativeSoundCalls {
    void init() override { throw std::runtime_error("no player in this test"); }
    void loadSound(const std::string&, const std::filesystem::path&) override {}
    void call(const std::string&) override {}
    void unloadSounds() override {}
};

// Only purge is replaced. The mute state is that of the real controller, which is what lets a test
// ask isMuted after changing it through the application.
struct FakeSounds : GlobalSoundsController {
    explicit FakeSounds(Journal& j)
        : GlobalSoundsController(std::make_shared<NativeSoundsController>(std::make_shared<NoNativeSounds>())), j(j) {}
    void purge() override { j.add("sounds.purge"); }
    Journal& j;
};

// Starts with a token and so counts as logged in, which gives a sign-out something to drop. The
// journal tells a set token from a removed one without showing its value.
struct FakeApi : ServerDataController {
    explicit FakeApi(Journal& j) : ServerDataController("http://127.0.0.1:9/", nullptr), j(j) {}
    void setToken(std::optional<std::string> t) override { j.add(t ? "token:set" : "token:none"); token = t; }
    bool loggedIn() const override { return token.has_value(); }
    Journal& j;
    std::optional<std::string> token{"x"};
};

struct FakeFriends : IFriendsManager {
    explicit FakeFriends(Journal& j) : j(j) {}
    void goOffline() override { j.add("friends.offline"); }
    void purge() override {
        j.add("friends.purge");
        // Throws after the step is noted, so the journal shows that the purge was tried even when
        // it fails.
        if (fails) throw std::runtime_error("friends service");
    }
    Journal& j;
    bool fails = false;
};

struct FakeRooms : IRoomConnections {
    explicit FakeRooms(Journal& j) : j(j) {}
    void removeAll() override { j.add("rooms.removeAll"); }
    Journal& j;
};

class AppTest : public testing::Test {
protected:
    void SetUp() override {
        // An object left by an earlier test would carry its state into this one, so it goes first.
        App::destroyInstance();
        // The folder is named after the running test, which keeps the files of different tests
        // apart.
        dir = testdirs::fresh(std::string("app-") + testing::UnitTest::GetInstance()->current_test_info()->name());
        previous = platform::AppFolders::storageDir();
        // Set before the new application object is made, so that its files go to the test's folder
        // and not to the previous one.
        platform::AppFolders::setStorageDir(dir);
        App& app = App::_I_();
        popups = std::make_shared<FakePopups>(j);
        screens = std::make_shared<FakeScreens>(j);
        overlay = std::make_shared<FakeOverlay>(j);
        sounds = std::make_shared<FakeSounds>(j);
        // The fixture keeps its own pointers to some doubles, so tests can reach their recorded
        // state and stored actions while the application uses the same objects.
        app.popups = popups;
        app.screens = screens;
        app.overlay = overlay;
        app.assets = std::make_shared<FakeAssets>(j);
        app.sounds = sounds;
        app.api = std::make_shared<FakeApi>(j);
        app.roomBucket = std::make_shared<FakeRooms>(j);
        app.setQuitFunction([this] { j.add("quit"); });
        app.reloadAssetsCallback([this] { j.add("reload"); });
    }
    void TearDown() override {
        // The application has to go before the fixture does, because its quit and reload callbacks
        // capture `this`. It also goes before its storage folder is removed.
        App::destroyInstance();
        platform::AppFolders::setStorageDir(previous);
        std::filesystem::remove_all(dir);
    }
    // Declared before the doubles, which hold references to it. Members are destroyed in reverse
    // order, so the journal outlives the fixture's pointers to them.
    Journal j;
    std::shared_ptr<FakePopups> popups;
    std::shared_ptr<FakeScreens> screens;
    std::shared_ptr<FakeOverlay> overlay;
    std::shared_ptr<FakeSounds> sounds;
    std::filesystem::path dir, previous;
};

} // namespace

TEST_F(AppTest, TeardownsRunTheirStepsInOrder) {
    using V = std::vector<std::string>;
    App& app = App::_I_();
    // The full teardown clears popups before screens and ends with the room connections. The later
    // phases are compared with this order.
    app.purge();
    EXPECT_EQ(j.steps, (V{"popups.purge", "screens.purge", "overlay.purge", "assets.purge", "sounds.purge",
                          "rooms.removeAll"}));
    j.steps.clear();
    // A value other than 0 is needed here, or the check after restart could not tell a reset
    // configuration from an untouched one.
    app.config->configVersion = 42;
    app.restart();
    EXPECT_EQ(app.config->configVersion, 0);
    EXPECT_EQ(j.steps, (V{"popups.purge", "screens.purge", "overlay.purge", "assets.purge", "sounds.purge",
                          "rooms.removeAll", "reload"}));
    j.steps.clear();
    // A ban clears screens before popups and leaves assets, sounds and rooms alone. Its own popup
    // comes last, after the popup purge that could otherwise take it away.
    app.ban(90, "reason");
    EXPECT_EQ(j.steps, (V{"screens.purge", "popups.purge", "overlay.purge", "ban:90:reason"}));
    j.steps.clear();
    // Gives the application a callback to go on with after sign-up; the sign-up step below is
    // expected to carry a continuation.
    app.requestAppInitCallback([](double) {});
    app.redirectSignupScr();
    const auto& s = app.languages->STRINGS();
    // The token goes before anything is torn down, and the notification comes after the sign-up
    // screen is opened, well past the popup purge.
    EXPECT_EQ(j.steps, (V{"token:none", "screens.purge", "popups.purge", "overlay.purge", "rooms.removeAll",
                          "signup(with continuation)", "notify:" + s.notLeegedInTitle + "|" + s.notLeegedInMsg}));
}

TEST_F(AppTest, SignOutDropsTheGuestFileEvenWhenTheFlagWasNotRead) {
    App& app = App::_I_();
    const auto guest = platform::AppFolders::storageDir() / "guest";
    app.preferences->setIsUserGuest(true);
    // Without proof that the file was written, finding it absent later would show nothing.
    ASSERT_TRUE(std::filesystem::exists(guest));
    app.redirectSignupScr();
    EXPECT_FALSE(app.preferences->isUserGuest());  // cleared in memory too
    EXPECT_FALSE(std::filesystem::exists(guest));
    // A "guest" file beside a lost "p.r" loads as no guest; signing out still removes it.
    std::ofstream(guest) << R"({"isUserGuest":true})";
    // The new object has nothing in memory from the old one, so its guest flag can come only from
    // what loadLocalStorageData makes of the folder.
    App::destroyInstance();
    App& again = App::_I_();
    again.loadLocalStorageData();
    // Confirms the case under test: the file is there, but the flag reads false. A sign-out that
    // removed the file only for known guests would leave it behind.
    ASSERT_FALSE(again.preferences->isUserGuest());
    again.redirectSignupScr();
    EXPECT_FALSE(std::filesystem::exists(guest));
}

TEST_F(AppTest, ForceUpdatePushesExitAlertUntilThePopupCloses) {
    App& app = App::_I_();
    app.forceUpdate();
    EXPECT_EQ(j.steps, (std::vector<std::string>{"screens.purge", "popups.purge", "overlay.purge", "update", "back+"}));
    ASSERT_EQ(screens->handlers.size(), 1u);
    // Calls the stored handler directly, since the double has no back key of its own.
    screens->handlers.back().second();  // the back key while the update popup stands
    EXPECT_EQ(j.steps.back(), "confirm:" + app.languages->STRINGS().exitGameTitle + "|" +
                                  app.languages->STRINGS().exitGameMsg);
    // Plays the closing of the popup, which must take its back handler away again.
    popups->updateClosed();
    EXPECT_TRUE(screens->handlers.empty());
    // A second forced update while the first popup's closing is still to come:
    // that late closing removes its own handler, not the new one.
    app.forceUpdate();
    // Copied now, because the next forceUpdate overwrites the stored closing action.
    auto firstClosed = popups->updateClosed;
    app.forceUpdate();
    ASSERT_EQ(screens->handlers.size(), 2u);
    // Remembers the handle of the newer handler, so the last check can tell which of the two was
    // left.
    const auto latest = screens->handlers.back().first;
    firstClosed();
    ASSERT_EQ(screens->handlers.size(), 1u);
    EXPECT_EQ(screens->handlers.back().first, latest);
}

TEST_F(AppTest, ExitAlertAsksEachTimeAndQuitsOnYesOnly) {
    using V = std::vector<std::string>;
    App& app = App::_I_();
    auto friends = std::make_shared<FakeFriends>(j);
    app.user->setFriendsManager(friends);
    const std::string asked =
        "confirm:" + app.languages->STRINGS().exitGameTitle + "|" + app.languages->STRINGS().exitGameMsg;

    app.exitAlert();
    EXPECT_EQ(j.steps, V{asked}) << "asking changes nothing yet";
    popups->answerNo();
    EXPECT_EQ(j.steps, V{asked}) << "no: the game goes on, the friends service untouched";

    app.exitAlert();  // a new question each time
    popups->answerYes();
    // Two questions stand in the list because the first was answered no and added no step. The
    // friends service is purged before the game quits.
    EXPECT_EQ(j.steps, (V{asked, asked, "friends.purge", "quit"}));

    // A failing friends reset still quits, and a failing quit does not escape.
    j.steps.clear();
    friends->fails = true;
    // Notes the step before throwing, so the journal shows that quitting was reached even though
    // it failed.
    app.setQuitFunction([this] {
        j.add("quit");
        throw std::runtime_error("quit");
    });
    app.exitAlert();
    EXPECT_NO_THROW(popups->answerYes());
    EXPECT_EQ(j.steps, (V{asked, "friends.purge", "quit"}));
}

TEST_F(AppTest, LanguageAndMuteAreStoredAndApplied) {
    App& app = App::_I_();
    app.setLanguage(2);
    EXPECT_EQ(app.preferences->language(), 2);
    EXPECT_EQ(app.languages->language(), 2);
    app.setLanguage(1);
    // One code for each setLanguage call, in call order: language 2 sends "frs" and language 1
    // sends "en".
    EXPECT_EQ(overlay->pushClient.codes, (std::vector<std::string>{"frs", "en"}));
    app.setSoundMute(true);
    EXPECT_TRUE(sounds->isMuted());
    EXPECT_TRUE(app.preferences->soundMuted());
    // Drops the values held in memory, so that the checks below can pass only on what was stored.
    App::destroyInstance();
    App& again = App::_I_();  // a new application object reads them back
    again.loadLocalStorageData();
    EXPECT_EQ(again.languages->language(), 1);
    EXPECT_TRUE(again.preferences->soundMuted());
}

TEST(AppStage, DesignSizeFollowsTheStage) {
    // The stage size is set through static functions, so no application object is needed here.
    App::onStageResized(1280, 720);
    EXPECT_DOUBLE_EQ(App::DESIGN_W(), 1280);
    EXPECT_DOUBLE_EQ(App::DRAW_SCALE_FACTOR(), 1);
    EXPECT_NEAR(App::STAGE_ASPECT_RATIO(), 1.7777777, 1e-6);
    // The height sets the scale: 1080 / 720 = 1.5, and the design width is then 2160 / 1.5 = 1440.
    App::onStageResized(2160, 1080);
    EXPECT_DOUBLE_EQ(App::DESIGN_W(), 1440);
    EXPECT_DOUBLE_EQ(App::DRAW_SCALE_FACTOR(), 1.5);
    App::onStageResized(0, 0);  // ignored
    EXPECT_DOUBLE_EQ(App::DESIGN_W(), 1440);
}

// The application object lives to the end of the process and ends after the
// frame clock its frame-rate tracker is registered on.
TEST(AppLifetime, EndsCleanlyAtProcessExit) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: no clock made yet
    // std::exit runs the destructors of static objects, so a crash while they are torn down would
    // show as something other than exit code 0.
    EXPECT_EXIT(
        {
            App::_I_();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}
