/*
 * Exercises preferences and configuration through the App singleton and real files, where a
 * restart means destroying the instance, creating a new one and loading local data. State can then
 * cross over only through the files. The fixture removes these files and the instance before a
 * test and destroys the instance again afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "App.h"
#include "data/local/UserPreferences.h"
#include "global/Config.h"
#include "platform/runtime/AppFolders.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

class PreferencesAcrossApps : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"p.r", "guest", "c"}) fs::remove(platform::AppFolders::storageDir() / name);
        App::destroyInstance();
    }
    void TearDown() override { App::destroyInstance(); }
    // A new application object, reading its local files as start-up does.
    static App& restartProcess() {
        // This ends the old instance, so a reference a test took before the restart must not be
        // used again.
        App::destroyInstance();
        App& app = App::_I_();
        app.loadLocalStorageData();
        return app;
    }
};

} // namespace

TEST_F(PreferencesAcrossApps, PreferencesTheGuestFlagAndTheConfigurationSurvive) {
    {
        App& app = App::_I_();
        app.setLanguage(2);
        app.preferences->setGraphicsQuality(1);
        app.preferences->setTutorialModeOn(false);
        app.preferences->setIsUserGuest(true);
        // Nothing in this block asks for a save; the setters and this update have to store their
        // values themselves.
        app.config->updateFromVO(json::parse(R"({"cfg": {"v": 4, "tbi": 3, "cues": {"std": [{"id": 1, "n": "Oak"}]}}})"));
    }
    App& app = restartProcess();
    EXPECT_EQ(app.preferences->language(), 2);
    EXPECT_EQ(app.preferences->graphicsQuality(), 1);
    EXPECT_FALSE(app.preferences->tutorialModeOn());
    EXPECT_TRUE(app.preferences->isUserGuest());
    EXPECT_EQ(app.config->configVersion, 4u);
    EXPECT_EQ(app.config->brandIndex, 3);
    ASSERT_NE(app.config->getDefaultCue(), nullptr);
    EXPECT_EQ(app.config->getDefaultCue()->name, "Oak");
}

TEST_F(PreferencesAcrossApps, ClearingTheGuestFlagRaisesSetPasswordOnce) {
    App& app = App::_I_();
    int raised = 0;
    app.events->addEventListener(App::EVENT_PASSWORD_SET, [&](platform::Event&) { ++raised; });
    app.preferences->setIsUserGuest(false); // never a guest: nothing
    EXPECT_EQ(raised, 0);
    app.preferences->setIsUserGuest(true);
    app.preferences->setIsUserGuest(false);
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(fs::exists(platform::AppFolders::storageDir() / "guest"));
    EXPECT_FALSE(restartProcess().preferences->isUserGuest());
}

TEST_F(PreferencesAcrossApps, DeletingTheGuestFileClearsTheFlagSilently) {
    App& app = App::_I_();
    // This writes "p.r", without which a restart would not read the guest file at all and the last
    // check would prove nothing.
    app.setLanguage(1);
    app.preferences->setIsUserGuest(true);
    int raised = 0;
    app.events->addEventListener(App::EVENT_PASSWORD_SET, [&](platform::Event&) { ++raised; });
    app.preferences->deleteGuestFile();
    EXPECT_FALSE(app.preferences->isUserGuest());
    EXPECT_EQ(raised, 0);
    EXPECT_FALSE(restartProcess().preferences->isUserGuest());
}

TEST_F(PreferencesAcrossApps, AGarbledPreferencesFileStartsFromTheDefaults) {
    App::_I_().setLanguage(2);
    App::destroyInstance();
    // Cutting the text inside a key leaves invalid JSON, so even the readable language value 2 is
    // dropped and -1 comes back.
    std::ofstream(platform::AppFolders::storageDir() / "p.r", std::ios::trunc) << "{\"language\":2,\"sou";
    App& app = restartProcess();
    EXPECT_EQ(app.preferences->language(), -1);
    app.setLanguage(1);
    EXPECT_EQ(restartProcess().preferences->language(), 1);
}
