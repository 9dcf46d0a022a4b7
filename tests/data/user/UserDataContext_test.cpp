/*
 * Feeds JSON objects as the server sends them to UserDataContext and checks what follows:
 * countdown events, reward popups, the energy reminder and the stored records. The application
 * singleton is wired to recording doubles, and the countdown's time passes only through frame()
 * and runSeconds(), which move a hand-driven wall clock and the main frame clock together. Events
 * collect in one list in the order raised, and take() empties it, so each check sees only what
 * happened since the one before. TearDown destroys the singleton, so no state reaches the next
 * test.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "App.h"
#include "data/user/EnergyEvents.h"
#include "data/user/UserDataContext.h"
#include "global/Config.h"
#include "lang/LanguageManager.h"
#include "platform/anim/FrameClock.h"

using nlohmann::json;

namespace {

struct Shown {
    std::string message, title, icon;
};

// Records currency popups only; the other calls are accepted and leave no trace.
class RecordingPopups : public IPopupController {
public:
    void purge() override {}
    void showNotification(const std::string&, const std::string&, Action) override {}
    void showConfirmation(const std::string&, const std::string&, Action, Action) override {}
    void showBan(double, const std::string&) override {}
    void showUpdate(Action) override {}
    void showCurrencyRecieved(const std::string& message, const std::string& title,
                              const std::string& iconTextureName) override {
        shown.push_back({message, title, iconTextureName});
        // Runs while the code under test is still inside its popup call, so a test can look at the
        // user's records exactly as they stand at that moment.
        if (onShown) onShown();
    }
    std::vector<Shown> shown;
    std::function<void()> onShown;
};

class RecordingPush : public IPushNotificationManager {
public:
    void setLanguage(const std::string&) override {}
    void scheduleFreeEnergyNotification(double seconds) override { scheduled.push_back(seconds); }
    std::vector<double> scheduled;
};

class RecordingOverlay : public IOverlayManager {
public:
    void purge() override {}
    void toast(const std::string&, int) override {}
    IPushNotificationManager& push() override { return pushManager; }
    RecordingPush pushManager;
};

// The application with recording popups and overlay, a wall clock the test
// moves by hand and a log of the free-energy events in the order raised.
class UserDataContextTest : public testing::Test {
protected:
    void SetUp() override {
        // Installed before the application is touched, so whatever it starts reads the test's
        // time. The lambda captures this, which is why TearDown has to remove it.
        RestoreEnergyManager::setWallClock([this] { return wallMs; });
        App& app = App::_I_();
        app.popups = popups;
        app.overlay = overlay;
        app.languages->language(LanguageManager::ENGLISH);
        for (const char* type : {EnergyEvents::RESTORE_ENERGY_TIME_LEFT, EnergyEvents::ON_FREE_ENERGY_TIMER}) {
            // Both event types go into the same list, so a comparison also checks their order
            // relative to each other.
            app.events->addEventListener(type, [this](platform::Event& e) {
                if (e.type() == EnergyEvents::ON_FREE_ENERGY_TIMER) {
                    events.push_back("phase " + std::to_string(e.dataAs<int>(-9)));
                } else {
                    events.push_back(e.dataAs<std::string>("?"));
                }
            });
        }
    }
    void TearDown() override {
        // The application goes while the clock function is still in place. The function outlives
        // the singleton, and left installed it would read wallMs of a destroyed fixture.
        App::destroyInstance();
        RestoreEnergyManager::setWallClock(nullptr);
    }
    UserDataContext& user() { return *App::_I_().user; }
    // Frames of 20 ms (exact in binary), the wall clock moving with them.
    void frame() {
        // The wall clock moves first, because the countdown reads it while the frame advances; the
        // other way round it would see a time 20 ms old.
        wallMs += 20;
        platform::FrameClock::main().advanceTime(0.02);
    }
    void runSeconds(int seconds) {
        // 50 frames of 20 ms make one second.
        for (int i = 0; i < seconds * 50; ++i) frame();
    }
    std::vector<std::string> take() { return std::exchange(events, {}); }

    double wallMs = 1.7e12;
    std::vector<std::string> events;
    std::shared_ptr<RecordingPopups> popups = std::make_shared<RecordingPopups>();
    std::shared_ptr<RecordingOverlay> overlay = std::make_shared<RecordingOverlay>();
};

} // namespace

TEST_F(UserDataContextTest, CountdownRaisesItsTextOncePerChangeThenCompletes) {
    EXPECT_EQ(user().freeEnergyPhase(), RestoreEnergyManager::TIME_SET);
    EXPECT_FALSE(user().energyRestoreTime().has_value());

    // fet is the number of seconds left. Starting from idle raises the text first and the phase
    // second, both before updateFromVO returns.
    user().updateFromVO(json{{"fet", 3}});
    EXPECT_EQ(take(), (std::vector<std::string>{"0:00:03", "phase 1"}));
    EXPECT_EQ(user().energyRestoreTime(), "0:00:03");

    runSeconds(1);
    EXPECT_EQ(take(), std::vector<std::string>{"0:00:02"});
    runSeconds(2);
    EXPECT_EQ(take(), (std::vector<std::string>{"0:00:01", "0:00:00"}));
    // Zero stands until one whole second past the end.
    runSeconds(1);
    EXPECT_EQ(take(), std::vector<std::string>{"phase 2"});
    EXPECT_EQ(user().freeEnergyPhase(), RestoreEnergyManager::TIME_OVER);
    EXPECT_FALSE(user().energyRestoreTime().has_value());
    // A finished countdown stays silent: no repeated zero and no second phase 2.
    runSeconds(3);
    EXPECT_TRUE(take().empty());
}

TEST_F(UserDataContextTest, CountdownFollowsTheWallClockNotTheFrames) {
    user().updateFromVO(json{{"fet", 90}});
    EXPECT_EQ(take(), (std::vector<std::string>{"0:01:30", "phase 1"}));
    // The device clock jumps forward 30 s: the next tick shows it.
    wallMs += 30000 - 20;
    // The line above added 29,980 ms and this frame adds 20, so exactly 30 s have passed and 90 -
    // 30 = 60 s are left.
    frame();
    EXPECT_EQ(take(), std::vector<std::string>{"0:01:00"});
    // The backlog drains one tick per frame, each with the true time left.
    frame();
    // 59.98 s are left, shown as 0:00:59: parts of a second are dropped, not rounded up.
    EXPECT_EQ(take(), std::vector<std::string>{"0:00:59"});
    // Now 59.96 s are left, which gives the same text as before, and an unchanged text raises no
    // event.
    frame();
    EXPECT_TRUE(take().empty());
}

TEST_F(UserDataContextTest, ANewFetWhileRunningMovesTheEndWithoutAnImmediateText) {
    user().updateFromVO(json{{"fet", 90}});
    take();
    // The running countdown takes the new end but shows it only with its next tick: one second
    // later 599 s are left, which is 0:09:59.
    user().updateFromVO(json{{"fet", 600}});
    EXPECT_EQ(take(), std::vector<std::string>{"phase 1"});
    runSeconds(1);
    EXPECT_EQ(take(), std::vector<std::string>{"0:09:59"});
}

TEST_F(UserDataContextTest, PhasesFromFetAndFromItsAbsence) {
    // A negative fet with no countdown completes at once: phase 2 twice.
    user().updateFromVO(json{{"fet", -1}});
    EXPECT_EQ(take(), (std::vector<std::string>{"phase 2", "phase 2"}));
    // In phase 2 an object without fet changes nothing.
    user().updateFromVO(json{{"g", 5}});
    EXPECT_TRUE(take().empty());

    // Back to TIME_SET without an event. The phase 0 checks below need this start, since in phase
    // 2 an object without fet is ignored.
    user().purge();
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(user().freeEnergyPhase(), RestoreEnergyManager::TIME_SET);
    // Something that is not a user object changes nothing at all.
    user().updateFromVO(json::array({1, 2}));
    EXPECT_TRUE(take().empty());
    // No countdown and not phase 2: phase 0, raised again for every such object.
    // A "fet" that is not a number counts as no "fet".
    user().updateFromVO(json{{"g", 5}});
    user().updateFromVO(json::object());
    user().updateFromVO(json{{"fet", "soon"}});
    EXPECT_EQ(take(), (std::vector<std::string>{"phase 0", "phase 0", "phase 0"}));
    // Zero without a countdown raises phase 2 once, where the negative value above raised it
    // twice.
    user().updateFromVO(json{{"fet", 0}});
    EXPECT_EQ(take(), std::vector<std::string>{"phase 2"});
}

TEST_F(UserDataContextTest, FetOfZeroWhileRunningLeavesTheCountdownGoing) {
    user().updateFromVO(json{{"fet", 2}});
    take();
    // Zero raises phase 2 at once but does not touch the running end. The countdown from 2 then
    // shows 0:00:01 after one second, 0:00:00 after two and completes after three; the fourth
    // second adds nothing.
    user().updateFromVO(json{{"fet", 0}});
    EXPECT_EQ(take(), std::vector<std::string>{"phase 2"});
    runSeconds(4);
    EXPECT_EQ(take(), (std::vector<std::string>{"0:00:01", "0:00:00", "phase 2"}));
}

TEST_F(UserDataContextTest, PurgeStopsTheCountdownSilently) {
    user().updateFromVO(json::parse(R"({"fet": 30, "g": 70, "u": "shark"})"));
    take();
    user().purge();
    runSeconds(2);
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(user().freeEnergyPhase(), RestoreEnergyManager::TIME_SET);
    EXPECT_FALSE(user().energyRestoreTime().has_value());
    // The records return to their defaults as well: gold from 70 to 0, and the name from "shark"
    // to no value.
    EXPECT_EQ(user().userData()->gold, 0u);
    EXPECT_FALSE(user().userData()->username.has_value());
}

TEST_F(UserDataContextTest, PurgeTakesTheFriendsServiceOfflineBeforeResettingIt) {
    struct Friends : IFriendsManager {
        // One list for both calls, so the comparison proves their order and not just that both
        // were made.
        std::vector<std::string> calls;
        void goOffline() override { calls.push_back("offline"); }
        void purge() override { calls.push_back("purge"); }
    };
    auto friends = std::make_shared<Friends>();
    user().setFriendsManager(friends);
    user().purge();
    EXPECT_EQ(friends->calls, (std::vector<std::string>{"offline", "purge"}));
}

TEST_F(UserDataContextTest, RewardPopupsComeAfterTheRecordsChange) {
    App& app = App::_I_();
    // Two gold packs that differ in id and pr. A later gpid picks one by id; its popup text shows
    // pr, and its icon name ends in the id.
    app.config->updateFromVO(json::parse(R"({"cfg": {"g": [{"id": 4, "pr": 1500, "p": 2}, {"id": 5, "pr": 12.5, "p": 1}]}})"));
    const Strings& s = app.languages->STRINGS();
    std::uint32_t goldAtPopup = 0;
    // Reads the gold at the moment of the popup. 900 proves that g was stored before the reward
    // from the same object was shown.
    popups->onShown = [&] { goldAtPopup = user().userData()->gold; };

    user().updateFromVO(json::parse(R"({"g": 900, "trwrd": 10})"));
    ASSERT_EQ(popups->shown.size(), 1u);
    EXPECT_EQ(goldAtPopup, 900u);
    EXPECT_EQ(popups->shown[0].message, Strings::fill(s.telegramJoinGift, 10));
    EXPECT_NE(popups->shown[0].message.find("10"), std::string::npos);
    EXPECT_EQ(popups->shown[0].title, s.congrats);
    EXPECT_EQ(popups->shown[0].icon, "energyPack-2");

    user().updateFromVO(json::parse(R"({"gpid": 5})"));
    ASSERT_EQ(popups->shown.size(), 2u);
    EXPECT_NE(popups->shown[1].message.find("12.5"), std::string::npos);
    EXPECT_EQ(popups->shown[1].icon, "goldPack-5");
    user().updateFromVO(json::parse(R"({"gpid": 4})"));
    EXPECT_NE(popups->shown[2].message.find("1500"), std::string::npos);
    // A whole amount is written without a decimal point, while 12.5 above keeps its fraction.
    EXPECT_EQ(popups->shown[2].message.find("1500."), std::string::npos);

    // A pack the configuration does not hold shows nothing.
    user().updateFromVO(json::parse(R"({"gpid": 99})"));
    EXPECT_EQ(popups->shown.size(), 3u);
}

TEST_F(UserDataContextTest, CollectedFreeEnergySchedulesTheReminderAndShowsFive) {
    App& app = App::_I_();
    // The argument is only the delay, passed on to the reminder unchanged; the amount shown is 5
    // whatever the delay.
    user().onFreeEnergyRecieved(3600);
    EXPECT_EQ(overlay->pushManager.scheduled, std::vector<double>{3600});
    ASSERT_EQ(popups->shown.size(), 1u);
    EXPECT_EQ(popups->shown[0].message, Strings::fill(app.languages->STRINGS().youErnedEnergyGift, 5));

    // Without popups and overlay nothing is shown and nothing fails.
    app.popups = nullptr;
    app.overlay = nullptr;
    user().onFreeEnergyRecieved(60);
    user().updateFromVO(json{{"trwrd", 3}});
    // The fixture holds its own pointer to the double, so the count can still be read after the
    // application has let go of it.
    EXPECT_EQ(popups->shown.size(), 1u);
}

TEST_F(UserDataContextTest, HonorsAvatarsAndChats) {
    user().updateFromVO(json::parse(R"({"h": [{"id": 4, "c": 2}], "ap": [3, 8], "ch": [11]})"));
    // Honor 4 is already held with count 2. Adding it again appends a second record with count 1
    // and does not raise the first one's count.
    user().addHonor(4);
    const auto& honors = user().userData()->honorIDs;
    ASSERT_EQ(honors.size(), 2u);
    EXPECT_EQ(honors[1].id, 4);
    EXPECT_EQ(honors[1].count, 1);
    EXPECT_TRUE(user().isAvatarOwned(8));
    // 4 is known only as an honor, and 3 below only as an avatar: the three id lists are kept
    // apart.
    EXPECT_FALSE(user().isAvatarOwned(4));
    EXPECT_TRUE(user().isChatBubbleOwned(11));
    EXPECT_FALSE(user().isChatBubbleOwned(3));
    // Without setFriendsManager there is no friends service, so purge() has to cope with null, as
    // the tests above that never set one rely on.
    EXPECT_EQ(user().friendsManager(), nullptr);
}
