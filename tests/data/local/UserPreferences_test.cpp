/*
 * Checks UserPreferences against a map-backed store, so what a setter wrote, and how often, can be
 * read directly. Setters write the whole "p.r" record when a value changes, while the guest flag
 * goes to a separate "guest" file. Loading starts with "p.r" and reaches "guest" only if that is
 * there. A second UserPreferences over the same store stands for a later start.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "data/local/UserPreferences.h"

using nlohmann::json;

namespace {

// A store in memory that counts writes, so a test sees what a setter saved.
class MemoryStorage : public IStorage {
public:
    void save(const json& value, const std::string& name, Access) override {
        // Replaces any earlier value under the name; the Access argument is ignored.
        files[name] = value;
        ++saves[name];
    }
    // erase returns the number of entries removed, 0 or 1, which answers whether something was
    // deleted.
    bool del(const std::string& name) override { return files.erase(name) > 0; }
    std::optional<json> load(const std::string& name) override {
        auto it = files.find(name);
        if (it == files.end()) return std::nullopt;
        return it->second;
    }
    std::map<std::string, json> files;
    std::map<std::string, int> saves;
};

class UserPreferencesTest : public testing::Test {
protected:
    // Must stay declared before prefs: members are initialised in declaration order, and prefs is
    // built from this pointer.
    std::shared_ptr<MemoryStorage> store = std::make_shared<MemoryStorage>();
    UserPreferences prefs{store};
};

} // namespace

TEST_F(UserPreferencesTest, DefaultsAndTheFirstSave) {
    EXPECT_EQ(prefs.language(), -1);
    EXPECT_FALSE(prefs.soundMuted());
    EXPECT_FALSE(prefs.tapToAim());
    EXPECT_FALSE(prefs.chatMuted());
    EXPECT_EQ(prefs.graphicsQuality(), 0);
    EXPECT_FALSE(prefs.skipQualityPopup());
    EXPECT_EQ(prefs.powerBarOrientation(), 0);
    EXPECT_TRUE(prefs.tutorialModeOn());
    EXPECT_EQ(prefs.newsTS(), 0);
    EXPECT_FALSE(prefs.isUserGuest());

    prefs.setLanguage(2);
    // One changed value writes the full set of nine keys, defaults included; the guest flag is not
    // among them.
    EXPECT_EQ(store->files["p.r"], json::parse(R"({"language":2,"soundMuted":false,"tapToAim":false,
        "chatMuted":false,"graphicsQuality":0,"skipQualityPopup":false,"powerBarOrientation":0,
        "tutorialModeOn":true,"newsTS":0})"));
}

TEST_F(UserPreferencesTest, EverySetterSavesAtOnceAndOnlyOnAChange) {
    struct Row {
        const char* key;
        std::function<void()> set;
        json expected;
    };
    // Each value differs from its default, or the first call would count as no change and save
    // nothing.
    const Row rows[] = {
        {"soundMuted", [&] { prefs.setSoundMuted(true); }, true},
        {"tapToAim", [&] { prefs.setTapToAim(true); }, true},
        {"chatMuted", [&] { prefs.setChatMuted(true); }, true},
        {"graphicsQuality", [&] { prefs.setGraphicsQuality(2); }, 2},
        {"skipQualityPopup", [&] { prefs.setSkipQualityPopup(true); }, true},
        {"powerBarOrientation", [&] { prefs.setPowerBarOrientation(1); }, 1},
        {"tutorialModeOn", [&] { prefs.setTutorialModeOn(false); }, false},
        {"newsTS", [&] { prefs.setNewsTS(1700000000); }, 1700000000},
        {"language", [&] { prefs.setLanguage(1); }, 1},
    };
    int saves = 0;
    for (const auto& row : rows) {
        row.set();
        // The count runs on across the rows, as they share one prefs object: the third row expects
        // 3, both here and after its repeated call.
        EXPECT_EQ(store->saves["p.r"], ++saves) << row.key;
        EXPECT_EQ(store->files["p.r"][row.key], row.expected) << row.key;
        row.set(); // the same value again writes nothing
        EXPECT_EQ(store->saves["p.r"], saves) << row.key;
    }
}

TEST_F(UserPreferencesTest, LoadTakesWhatTheFileHolds) {
    store->files["p.r"] = json::parse(R"({"language":2,"soundMuted":true,"graphicsQuality":null,
        "tutorialModeOn":false,"powerBarOrientation":"sideways"})");
    prefs.load();
    EXPECT_EQ(prefs.language(), 2);
    EXPECT_TRUE(prefs.soundMuted());
    EXPECT_EQ(prefs.graphicsQuality(), 0); // null keeps the default
    EXPECT_FALSE(prefs.tutorialModeOn());
    EXPECT_EQ(prefs.powerBarOrientation(), 0); // a wrong kind reads as absent
    EXPECT_EQ(prefs.newsTS(), 0);              // an older file without it
    // Loading must not write the record back, even where defaults stood in for unusable values.
    EXPECT_TRUE(store->saves.empty());
}

TEST_F(UserPreferencesTest, TheGuestFlagLivesInItsOwnFile) {
    prefs.setIsUserGuest(true);
    EXPECT_EQ(store->files["guest"], (json{{"isUserGuest", true}}));
    EXPECT_EQ(store->files.count("p.r"), 0u);

    UserPreferences again{store};
    again.load(); // no "p.r": not even "guest" is read
    EXPECT_FALSE(again.isUserGuest());
    prefs.setLanguage(1);
    again.load();
    EXPECT_TRUE(again.isUserGuest());

    again.deleteGuestFile();
    EXPECT_FALSE(again.isUserGuest());
    EXPECT_EQ(store->files.count("guest"), 0u);
    again.deleteGuestFile(); // nothing left to delete: still false
    EXPECT_FALSE(again.isUserGuest());
}

TEST_F(UserPreferencesTest, ClearingTheFlagDeletesTheFileEvenWithoutEvents) {
    prefs.setIsUserGuest(true);
    // The fixture supplies no event dispatcher; the file must go all the same.
    prefs.setIsUserGuest(false);
    EXPECT_FALSE(prefs.isUserGuest());
    EXPECT_EQ(store->files.count("guest"), 0u);
    EXPECT_EQ(store->saves["p.r"], 0);
}
