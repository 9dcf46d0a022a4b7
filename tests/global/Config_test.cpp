/*
 * Checks how a configuration answer is applied, merged into the cached copy, written to storage
 * and read back by a new start, and which answers are refused whole. Most cases use a storage in
 * memory that counts its writes; a second Config on the same storage stands for a restart. One
 * case works on the real file in the storage folder instead, to show what happens to unreadable
 * text. The last two tests need no configuration and cover build settings, asset scales and the
 * toolbar height.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "App.h"
#include "global/Config.h"
#include "global/Const.h"
#include "global/URLs.h"
#include "platform/json/JsonParse.h"
#include "platform/runtime/AppFolders.h"

using nlohmann::json;

namespace {

// Holds the parsed values by name, so no text is written or parsed on the way. The saves counter
// only goes up, also when a value is deleted or replaced by an equal one, which lets a test prove
// that nothing was written.
class MemoryStorage : public IStorage {
public:
    void save(const json& value, const std::string& name, Access) override {
        files[name] = value;
        ++saves;
    }
    bool del(const std::string& name) override { return files.erase(name) > 0; }
    std::optional<json> load(const std::string& name) override {
        auto it = files.find(name);
        if (it == files.end()) return std::nullopt;
        return it->second;
    }
    std::map<std::string, json> files;
    int saves = 0;
};

// Built to tell rules apart: cue id 2 stands in both lists under different names, chat 2 is an
// emoji keyword, one gold profit has a fraction, and "extra" lies outside "cfg" to show that the
// cache keeps keys nobody reads.
const json FULL = json::parse(R"({"cfg": {
  "v": 12, "va": 3.211, "vaa": 1.02, "pfc": 2, "pooc": 1, "pa": 3, "alr": 5, "acr": 150, "tbi": 2, "oob": 800,
  "ti": "Grand tournament every Friday",
  "pn": {"fe": {"t": "Free energy", "d": "Collect it now"}},
  "cues": {"std": [{"id": 1, "n": "Oak", "f": 2, "a": 2, "t": 0}, {"id": 2, "n": "Ash", "f": 3, "a": 2, "t": 1}],
           "prm": [{"id": 2, "n": "Gold Ash", "f": 9, "a": 9, "t": 5}, {"id": 7, "n": "Viper", "f": 8, "a": 7, "t": 3}]},
  "a": [{"id": 1}, {"id": 2, "p": 300}],
  "ch": {"c": [{"id": 1, "c": "Hello"}, {"id": 2, "c": "#e1#"}], "chp": [{"id": 1, "t": "Basics", "cs": [1, 2], "p": 0}]},
  "e": [{"id": 1, "pr": 5, "p": 100}],
  "g": [{"id": 4, "pr": 1500, "p": 2}, {"id": 5, "pr": 3200.5, "p": 4}],
  "h": [{"id": 10, "n": "First win", "t": "Win a match", "g": 50}],
  "frsp": [{"id": 1, "s": 10, "p": 200}]
}, "extra": 1})");

// A configuration whose avatar list nests `depth` arrays deep.
std::string deeplyNestedConfig(int depth) {
    // Depth 2 gives "a": [[]]. The text is valid JSON, and its version 9 and title "deep" would
    // show up in the fields if such an answer were applied in part.
    return R"({"cfg": {"v": 9, "ti": "deep", "a": )" + std::string(depth, '[') + std::string(depth, ']') + "}}";
}

class ConfigTest : public testing::Test {
protected:
    // Must stay above config, whose initializer uses it: members are built in the order they are
    // declared.
    std::shared_ptr<MemoryStorage> store = std::make_shared<MemoryStorage>();
    Config config{store};
};

} // namespace

TEST_F(ConfigTest, DefaultsBeforeAnyConfiguration) {
    EXPECT_EQ(config.configVersion, 0u);
    EXPECT_FALSE(config.hasConfig());
    EXPECT_EQ(config.levelRequiredAdeptGame, 1);
    EXPECT_EQ(config.cupsRequiredAdeptGame, 100);
    EXPECT_EQ(config.energyAwardForPersonalInfo, 5);
    EXPECT_FALSE(config.tournamentInfo.has_value());
    // A missing catalogue answers none rather than a record to dereference.
    EXPECT_EQ(config.getDefaultCue(), nullptr);
    EXPECT_EQ(config.getHonorById(10), nullptr);
    // Loading without a file is no error and leaves the defaults as they were.
    config.load(); // no file "c"
    EXPECT_EQ(config.configVersion, 0u);
}

TEST_F(ConfigTest, AFullAnswerFillsEveryField) {
    config.updateFromVO(FULL);
    EXPECT_EQ(config.configVersion, 12u);
    EXPECT_DOUBLE_EQ(config.appVersionAvailable, 3.211);
    EXPECT_DOUBLE_EQ(config.appPlatformVersionAvailable, 1.02);
    EXPECT_EQ(config.pricePlayWithFriend, 2);
    EXPECT_EQ(config.priceOnevsOne, 1);
    EXPECT_EQ(config.priceAdeptGame, 3);
    EXPECT_EQ(config.levelRequiredAdeptGame, 5);
    EXPECT_EQ(config.cupsRequiredAdeptGame, 150);
    EXPECT_EQ(config.brandIndex, 2);
    EXPECT_EQ(config.barrierOneVsOne, 800);
    EXPECT_EQ(config.tournamentInfo, "Grand tournament every Friday");
    EXPECT_EQ(config.pushNotificationFreeEnergyTitle, "Free energy");
    EXPECT_EQ(config.pushNotificationFreeEnergyDescr, "Collect it now");
    ASSERT_EQ(config.standCues.size(), 2u);
    ASSERT_EQ(config.premCues.size(), 2u);
    EXPECT_EQ(config.avatars.size(), 2u);
    ASSERT_EQ(config.chats.size(), 2u);
    EXPECT_TRUE(config.chats.at(2)->isEmoji);
    ASSERT_EQ(config.chatPacks.size(), 1u);
    EXPECT_EQ(config.energyPacks.size(), 1u);
    EXPECT_EQ(config.goldPacks.size(), 2u);
    EXPECT_EQ(config.friendSlots.size(), 1u);

    EXPECT_EQ(config.getDefaultCue()->name, "Oak");
    EXPECT_EQ(config.getCueById(2)->name, "Ash"); // the standard cue wins
    EXPECT_EQ(config.getCueById(7)->name, "Viper");
    EXPECT_EQ(config.getCueById(99), nullptr);
    EXPECT_DOUBLE_EQ(config.getGoldPackById(5)->profit, 3200.5);
    EXPECT_EQ(config.getGoldPackById(6), nullptr);
    EXPECT_EQ(config.getHonorById(10)->gold, 50);
    EXPECT_EQ(config.getHonorById(11), nullptr);
    EXPECT_EQ(config.getFriendSlotById(1)->capacity, 10);
    EXPECT_EQ(config.getFriendSlotById(2), nullptr);
    // The whole answer is cached, not just its "cfg" part.
    EXPECT_EQ(store->files.at("c"), FULL);
}

TEST_F(ConfigTest, AnAnswerWithoutCfgChangesAndWritesNothing) {
    config.updateFromVO(FULL);
    // Taken after the first answer, which has itself been saved, so only writes by the two bad
    // answers would change it.
    const int saves = store->saves;
    // A version beside "cfg" instead of inside it isn't read, so 12 stays.
    config.updateFromVO(json::parse(R"({"v": 13})"));
    config.updateFromVO(json::parse(R"({"cfg": "not an object"})"));
    EXPECT_EQ(config.configVersion, 12u);
    EXPECT_EQ(store->saves, saves);
}

TEST_F(ConfigTest, ADeeplyNestedAnswerChangesAndWritesNothing) {
    // Two refusals are checked at each depth: the parser turns the text down, and updateFromVO
    // turns down the value that the library's own parser did build.
    for (int depth : {10'000, 80'000}) {
        const std::string text = deeplyNestedConfig(depth);
        EXPECT_FALSE(platform::parseJson(text).has_value()) << depth;
        // A value that reached memory some other way is refused as well.
        config.updateFromVO(json::parse(text));
        EXPECT_EQ(config.configVersion, 0u) << depth;
        EXPECT_FALSE(config.tournamentInfo.has_value()) << depth;
        EXPECT_EQ(store->saves, 0) << depth;
    }
    // A refusal leaves the object usable: the next good answer applies in full.
    config.updateFromVO(FULL);
    EXPECT_EQ(config.configVersion, 12u);
}

TEST(ConfigFile, ADeeplyNestedFileIsUnreadableAndStaysUntilTheNextAnswer) {
    const auto file = platform::AppFolders::storageDir() / Config::FILE_NAME;
    for (int depth : {10'000, 80'000}) {
        const std::string text = deeplyNestedConfig(depth);
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before load() opens the file. Opening also empties what the previous depth left there.
        std::ofstream(file, std::ios::binary) << text;
        Config config;
        config.load();
        EXPECT_EQ(config.configVersion, 0u) << depth;
        EXPECT_FALSE(config.tournamentInfo.has_value()) << depth;
        std::ifstream in(file, std::ios::binary);
        // Compared byte for byte: a load that fails neither deletes nor rewrites the file.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text) << depth;
        // The next good answer takes the place of the unreadable text, as a new start then reads
        // version 3.
        config.updateFromVO(json::parse(R"({"cfg": {"v": 3}})"));
        Config next;
        next.load();
        EXPECT_EQ(next.configVersion, 3u) << depth;
    }
    // The file is real and would otherwise be found by a later load from the same folder.
    std::filesystem::remove(file);
}

TEST_F(ConfigTest, APartialAnswerReplacesWhatItNamesAndTheCacheKeepsTheRest) {
    config.updateFromVO(FULL);
    // Each part follows its own rule. The premium list is replaced, so two cues become one; chats
    // merge by id, so 1 changes, 2 stays and 3 is added, making three; the notification keeps its
    // title and takes the new description; "g" has the wrong type and leaves both gold packs
    // alone.
    config.updateFromVO(json::parse(R"({"cfg": {"cues": {"prm": [{"id": 9, "n": "Comet", "f": 9, "a": 9, "t": 9}]},
        "ch": {"c": [{"id": 1, "c": "Hi there"}, {"id": 3, "c": "Well played"}]},
        "pn": {"fe": {"d": "Energy is waiting"}}, "g": "broken"}})"));
    // Run on the live object and on a restarted one, so memory and cache can't drift apart
    // unnoticed; the label tells which failed. A failed ASSERT leaves only this lambda, not the
    // test.
    auto check = [](const Config& c, const char* when) {
        EXPECT_EQ(c.configVersion, 12u) << when;
        ASSERT_EQ(c.standCues.size(), 2u) << when;
        ASSERT_EQ(c.premCues.size(), 1u) << when;
        EXPECT_EQ(c.premCues[0]->name, "Comet") << when;
        EXPECT_EQ(c.avatars.size(), 2u) << when;
        EXPECT_EQ(c.goldPacks.size(), 2u) << when;
        EXPECT_EQ(c.honors.size(), 1u) << when;
        ASSERT_EQ(c.chats.size(), 3u) << when;
        EXPECT_EQ(c.chats.at(1)->text, "Hi there") << when;
        EXPECT_TRUE(c.chats.at(2)->isEmoji) << when;
        EXPECT_EQ(c.chats.at(3)->text, "Well played") << when;
        EXPECT_EQ(c.chatPacks.size(), 1u) << when;
        EXPECT_EQ(c.pushNotificationFreeEnergyTitle, "Free energy") << when;
        EXPECT_EQ(c.pushNotificationFreeEnergyDescr, "Energy is waiting") << when;
        EXPECT_EQ(c.tournamentInfo, "Grand tournament every Friday") << when;
    };
    check(config, "in memory");
    // A new start reads the merged configuration back from "c".
    Config next{store};
    next.load();
    check(next, "after a restart of the process");
    EXPECT_EQ(store->files.at("c").at("extra"), 1);
}

TEST_F(ConfigTest, RestartAsksForAWholeConfigurationAndKeepsTheCatalogues) {
    config.updateFromVO(FULL);
    // Both steps count: the version is reset in memory and the file is removed, while the
    // catalogues stay in the object.
    config.configVersion = 0;
    config.deleteConfig();
    EXPECT_EQ(store->files.count("c"), 0u);
    EXPECT_EQ(config.standCues.size(), 2u);
    // An answer that names no version does not bring the old one back from the cache.
    config.updateFromVO(json::parse(R"({"cfg": {"ti": "New season"}})"));
    Config next{store};
    next.load();
    EXPECT_EQ(next.configVersion, 0u);
    EXPECT_EQ(next.tournamentInfo, "New season");
    // The file was deleted and the last answer named no cues, so these two were written back from
    // what config still held.
    EXPECT_EQ(next.standCues.size(), 2u);
}

TEST_F(ConfigTest, VersionsAboveTheClientsOwnForceAnUpdate) {
    struct Row {
        double va, vaa;
        bool update;
    };
    // Either number alone forces the update, an equal one doesn't, and zeros ask for nothing.
    // Every row sends both values, so none depends on the row before.
    const Row rows[] = {{3.211, 1.02, false}, {3.212, 1.02, true}, {3.211, 1.03, true}, {0, 0, false}, {3.2, 1.0, false}};
    for (const auto& r : rows) {
        config.updateFromVO(json{{"cfg", {{"va", r.va}, {"vaa", r.vaa}}}});
        EXPECT_EQ(config.isUpdateRequired(), r.update) << r.va << " " << r.vaa;
    }
}

TEST(BuildSettings, VersionsBuildTypesAndDensities) {
    EXPECT_DOUBLE_EQ(URLs::APP_VERSION, 3.211);
    EXPECT_DOUBLE_EQ(URLs::APP_PLATFORM_VERSION, 1.02);
    // Every build made here talks to the local stand-ins on loopback.
    EXPECT_EQ(URLs::BUILDTYPE, URLs::BUILDTYPE_LOCALHOST_TEST);
    // rfind with position 0 tests for a prefix; the port may vary.
    EXPECT_EQ(URLs::URL_API_BASE().rfind("http://127.0.0.1:", 0), 0u);
    EXPECT_EQ(URLs::URL_PLAYERIO(), "127.0.0.1:8180");
    EXPECT_EQ(URLs::PIO_GAME_ID(), "zelmo-dev-m3qzt7yhbe0wfr4kxigc2v");
    EXPECT_EQ(URLs::buildType(URLs::BUILDTYPE_STAGING).pioGameId, "zelmo-dev-m3qzt7yhbe0wfr4kxigc2v");
    EXPECT_FALSE(URLs::buildType(URLs::BUILDTYPE_STAGING).pioDevUrl.has_value());
    EXPECT_EQ(URLs::buildType(URLs::BUILDTYPE_PRODUCTION).pioGameId, "zelmo-c8rfeyw1lgsdoa6jutm3pk");
    EXPECT_EQ(URLs::buildType(URLs::BUILDTYPE_PRODUCTION).apiBaseUrl.rfind("https://", 0), 0u);

    // 720 is the last height served by the smaller folder; one pixel more moves to the next. A
    // height far above both still gets scale 2.
    EXPECT_EQ(Const::assetScaleFor(720).folder, "/m/");
    EXPECT_EQ(Const::assetScaleFor(721).folder, "/xh/");
    EXPECT_EQ(Const::assetScaleFor(100000).scale, 2);
}

// The height is 105 times the draw scale, cut and not rounded: 105 * 1000 / 720 = 145.83 gives
// 145, and 1440 / 720 = 2 gives 210. At 1600 by 1000 the scale follows the height, as the width
// would give 1600 / 1280 = 1.25 and so 131.
TEST(BuildSettings, ToolbarHeightIsTheWholePartOfTheScaledHeight) {
    App::onStageResized(1600, 1000); // draw scale 1000 / 720
    EXPECT_EQ(Const::TOOLBAR_HEIGHT(), 145);
    App::onStageResized(2560, 1440);
    EXPECT_EQ(Const::TOOLBAR_HEIGHT(), 210);
    // Last on purpose of order: the stage size is static state, and this leaves the scale at 1 for
    // whatever runs next.
    App::onStageResized(1280, 720);
    EXPECT_EQ(Const::TOOLBAR_HEIGHT(), 105);
}
