// The asset manager: names, prefix order, atlases, the placeholder, the
// queue's progress, purging, and the packaged-size test against the build's
// own size table.
#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "Log.h"
#include "engine/assets/AdvancedAssetManager.h"
#include "engine/assets/AssetsProtection.h"
#include "platform/anim/FrameClock.h"
#include "platform/runtime/AppFolders.h"

namespace fs = std::filesystem;

namespace {

// The folder this build packaged. A test that changes files works on a copy of it in its own
// folder.
const fs::path kBuildPackaged = POCKETLINE_PACKAGED_DIR;

// A PNG of one colour (0xRRGGBB), w x h.
void writePng(const fs::path& file, int w, int h, std::uint32_t rgb) {
    fs::create_directories(file.parent_path());
    // The cast comes first so that the whole product is computed as size_t and not as int.
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        px[i] = (rgb >> 16) & 0xff;
        px[i + 1] = (rgb >> 8) & 0xff;
        px[i + 2] = rgb & 0xff;
        px[i + 3] = 255;
    }
    // A failed ASSERT leaves this helper only: the test is marked as failed, but the caller runs
    // on.
    ASSERT_TRUE(stbi_write_png(file.string().c_str(), w, h, 4, px.data(), w * 4));
}

void writeText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Each test reads pictures from its own packaged folder.
class AssetManagerTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep the folders apart when several test processes
        // run at the same time.
        dir = fs::temp_directory_path() /
              ("pl-assets-" + std::to_string(::getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        platform::AppFolders::setPackagedDir(dir);
        // The sink captures the fixture, so TearDown has to remove it before lines is destroyed.
        Log::setSink([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override {
        Log::setSink(nullptr);
        platform::AppFolders::reset();
        fs::remove_all(dir);
    }
    // Loads the queue to the end on the test's own clock; returns the ratios heard.
    std::vector<double> load(AdvancedAssetManager& m) {
        std::vector<double> ratios;
        // The clock is set before loadQueue because the loading steps run on its frames; without
        // advanceTime nothing is loaded.
        m.setClock(clock);
        m.loadQueue([&](double r) { ratios.push_back(r); });
        // Stops at the first ratio of 1. The limit of 1000 frames turns a queue that does not
        // finish into a failed check in the caller instead of an endless loop.
        for (int i = 0; i < 1000 && (ratios.empty() || ratios.back() < 1); ++i) clock.advanceTime(1.0 / 60);
        return ratios;
    }
    // Log lines begin with their level, and "3:" marks an error. A line counts once, however often
    // the text occurs in it.
    int errorsMentioning(const std::string& text) const {
        int n = 0;
        for (const auto& l : lines)
            if (l.rfind("3:", 0) == 0 && l.find(text) != std::string::npos) ++n;
        return n;
    }
    fs::path dir;
    // A member of the fixture, so it outlives the managers, which are locals of the test bodies
    // and may still be registered on it.
    platform::FrameClock clock;
    std::vector<std::string> lines;
};

} // namespace

TEST(AssetManagerRoot, StageHeightChoosesTheFolderAndTheScaleStaysOne) {
    struct Case {
        double height;
        const char* folder;
    };
    // 720 is the last height that gets the m folder and 721 the first that gets xh. The scale
    // stays 1 although the constructor is given 2.
    for (const Case& c : {Case{480, "assets/m/"}, Case{720, "assets/m/"}, Case{721, "assets/xh/"}, Case{2160, "assets/xh/"}}) {
        AdvancedAssetManager m(2, false, c.height);
        EXPECT_EQ(m.textureRootFolder(), c.folder) << c.height;
        EXPECT_EQ(m.scaleFactor(), 1) << c.height;
    }
}

TEST(AssetManagerNames, AssetNameDropsFolderAndExtension) {
    EXPECT_EQ(AdvancedAssetManager::assetName("app:/assets/hud/timer_bg.png"), "timer_bg");
    EXPECT_EQ(AdvancedAssetManager::assetName("assets-preload/ok-btn.png"), "ok-btn");
    // The dot in the folder name b.c must not be taken for the start of an extension.
    EXPECT_EQ(AdvancedAssetManager::assetName("a/b.c/noext"), "noext");
    EXPECT_EQ(AdvancedAssetManager::assetName("a/x.tar.gz"), "x.tar");
}

TEST_F(AssetManagerTest, PrefixLookupsAnswerInCaseInsensitiveNameOrder) {
    // Written from 8 down to 1, so a manager that kept the order of creation would fail the order
    // check below.
    for (int i = 8; i >= 1; --i) writePng(dir / "emojis/e" / ("emoji-2-" + std::to_string(i) + ".png"), 2, 2, 0x123456);
    writePng(dir / "emojis/emoji-1-1.png", 2, 2, 0);
    // Begins with "emoji-2" but not with "emoji-2-", so the first lookup has to leave it out.
    writePng(dir / "emojis/emoji-20-1.png", 2, 2, 0);
    writePng(dir / "mixed/B-two.png", 2, 2, 0);
    writePng(dir / "mixed/a-one.png", 2, 2, 0);
    writePng(dir / "mixed/c-three.PNG", 2, 2, 0);  // capitals in the extension still decode
    AdvancedAssetManager m(1, false, 720);
    m.enqueue(PackagedFile::of("emojis"));
    // The queue takes a packaged file handle as well as a plain relative path, and both may name a
    // folder.
    m.enqueue(std::string("mixed/"));
    load(m);

    EXPECT_EQ(m.getTextureNames("emoji-2-"),
              (std::vector<std::string>{"emoji-2-1", "emoji-2-2", "emoji-2-3", "emoji-2-4", "emoji-2-5", "emoji-2-6",
                                        "emoji-2-7", "emoji-2-8"}));
    EXPECT_EQ(m.getTextures("emoji-2-").size(), 8u);
    // The empty prefix matches every name. Byte order would put B-two first; ignoring case puts it
    // between a-one and c-three. The hyphen sorts before 0, so emoji-2-8 comes before emoji-20-1.
    EXPECT_EQ(m.getTextureNames(""), (std::vector<std::string>{"a-one", "B-two", "c-three", "emoji-1-1", "emoji-2-1",
                                                              "emoji-2-2", "emoji-2-3", "emoji-2-4", "emoji-2-5",
                                                              "emoji-2-6", "emoji-2-7", "emoji-2-8", "emoji-20-1"}));
    EXPECT_TRUE(m.getTextures("nothing-").empty());
    ASSERT_NE(m.getTexture("c-three"), nullptr);
    EXPECT_EQ(m.getTexture("c-three")->width(), 2);
}

TEST_F(AssetManagerTest, ALaterFileOfTheSameNameReplacesTheEarlierOne) {
    writePng(dir / "assets-preload/ok-btn.png", 10, 4, 0xff0000);
    writePng(dir / "assets-farsi/ok-btn.png", 12, 6, 0x00ff00);
    AdvancedAssetManager m(1, false, 720);
    m.enqueue(std::string("assets-preload/ok-btn.png"));
    load(m);
    ASSERT_NE(m.getTexture("ok-btn"), nullptr);
    EXPECT_EQ(m.getTexture("ok-btn")->width(), 10);
    // Both files are called ok-btn once folder and extension are dropped. The second load runs on
    // the same manager, and the width going from 10 to 12 shows which picture is held.
    m.enqueue(PackagedFile::of("assets-farsi/"));
    load(m);
    EXPECT_EQ(m.getTexture("ok-btn")->width(), 12);
}

TEST_F(AssetManagerTest, AtlasSubTexturesAreKnownByTheirOwnNamesAndThePictureIsNot) {
    writePng(dir / "balls/balls.png", 8, 4, 0xffffff);
    writeText(dir / "balls/balls.json",
              R"({"image":"balls.png","textures":[{"name":"ball-b","x":4,"y":0,"w":4,"h":4},)"
              R"({"name":"ball-a","x":0,"y":0,"w":4,"h":4}]})");
    writeText(dir / "balls/notes.json", R"({"hello": 1})");
    AdvancedAssetManager m(1, false, 720);
    m.enqueue(PackagedFile::of("balls"));
    load(m);
    // "balls" begins with "ball" too, so the atlas picture would appear here if it were kept under
    // its own name. The description lists ball-b first, so the order comes from the lookup.
    EXPECT_EQ(m.getTextureNames("ball"), (std::vector<std::string>{"ball-a", "ball-b"}));
    EXPECT_EQ(m.getTexture("balls"), nullptr);
    ASSERT_NE(m.getTexture("ball-b"), nullptr);
    // The sub-texture's region is given in pixels of the atlas picture: ball-b starts at x 4,
    // right of ball-a.
    EXPECT_EQ(m.getTexture("ball-b")->regionPixels().x, 4);
    // A JSON file that is no atlas stays a data file.
    ASSERT_NE(m.getByteArray("notes"), nullptr);
    EXPECT_EQ(m.getByteArray("notes")->size(), std::string(R"({"hello": 1})").size());
}

TEST_F(AssetManagerTest, TheBuildsBallAtlasHoldsSixteenPicturesPerQualityInBallOrder) {
    // Replaces the empty folder from SetUp with the build's own; TearDown resets it.
    platform::AppFolders::setPackagedDir(kBuildPackaged);
    AdvancedAssetManager m(1, false, 720);
    m.enqueue(PackagedFile::of("assets/ball-diffuse/"));
    load(m);
    for (const char* prefix : {"ball-diffuse-", "balls-lowq-"}) {
        const auto names = m.getTextureNames(prefix);
        ASSERT_EQ(names.size(), 16u) << prefix;
        for (int i = 0; i < 16; ++i) {
            char expected[32];
            // Two digits make name order equal ball order. Without the leading zero, 10 would sort
            // before 2 and index i would no longer be ball i.
            std::snprintf(expected, sizeof expected, "%s%02d", prefix, i);
            EXPECT_EQ(names[static_cast<std::size_t>(i)], expected);
        }
    }
    EXPECT_EQ(m.getTexture("ball-diffuse-08")->width(), 64);
}

TEST_F(AssetManagerTest, AMissingTextureIsThePackagedPlaceholderAndOneErrorPerRequest) {
    platform::AppFolders::setPackagedDir(kBuildPackaged);
    AdvancedAssetManager m(1, false, 720);
    auto t = m.getNonNullableTexture("never-loaded");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), 32);
    // The packaged placeholder is a magenta and black checker.
    const auto& px = t->base()->pendingPixels();
    ASSERT_EQ(px.size(), 32u * 32u * 4u);
    // Four bytes a pixel, so offset 16 * 4 = 64 is pixel 16 of the first row, where the right half
    // of the 32 pixel picture starts. It is magenta, while px[0] at the left edge is black.
    const std::uint8_t* topRight = &px[16 * 4];
    EXPECT_EQ(topRight[0], 255);
    EXPECT_EQ(topRight[1], 0);
    EXPECT_EQ(topRight[2], 255);
    EXPECT_EQ(px[0], 0);
    EXPECT_EQ(errorsMentioning("There is no texture with name \"never-loaded\", it will be replaced with NoTextureTexture"), 1);
    m.getNonNullableTexture("never-loaded");
    // The second request for the same name logs again: errors are counted per request, not once
    // per name.
    EXPECT_EQ(errorsMentioning("\"never-loaded\""), 2);

    // With both flags set the image takes touches, shows the hand cursor and has its pivot in the
    // middle of the placeholder, 32 / 2 = 16. It keeps the name asked for, although the picture is
    // the placeholder's.
    auto image = m.generateImage("also-missing", true, true);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->texture(), m.getNonNullableTexture("also-missing"));
    EXPECT_EQ(image->name(), "also-missing");
    EXPECT_TRUE(image->touchable());
    EXPECT_TRUE(image->useHandCursor());
    EXPECT_FLOAT_EQ(image->pivotX(), 16);
    EXPECT_FLOAT_EQ(image->pivotY(), 16);

    // Without the flags the image ignores touches and its pivot stays at the corner.
    auto plain = m.generateImage("x");
    EXPECT_FALSE(plain->touchable());
    EXPECT_FLOAT_EQ(plain->pivotX(), 0);
}

TEST_F(AssetManagerTest, WithoutAnyPlaceholderFileADrawnCheckerStandsIn) {
    // The packaged folder is still the empty one from SetUp, so there is no placeholder file to
    // find.
    AdvancedAssetManager m(1, false, 720);
    auto t = m.getNonNullableTexture("nothing");
    ASSERT_NE(t, nullptr);
    EXPECT_GT(t->width(), 0);
    EXPECT_EQ(errorsMentioning("NoTextureTexture.png is missing"), 1);
    // A loaded texture of that name takes over.
    writePng(dir / "x/NoTextureTexture.png", 3, 3, 0x00ff00);
    m.enqueue(std::string("x/NoTextureTexture.png"));
    load(m);
    // "nothing" is still not loaded. The width of 3 shows that the loaded placeholder is now used,
    // even though the drawn checker had already been handed out.
    EXPECT_EQ(m.getNonNullableTexture("nothing")->width(), 3);
}

TEST_F(AssetManagerTest, LoadingRunsOverSeveralFramesAndEndsOnOne) {
    // Two full frames and a rest of 5 files, which gives the three ratios expected below.
    const int files = AdvancedAssetManager::FILES_PER_FRAME * 2 + 5;
    for (int i = 0; i < files; ++i) writePng(dir / "many" / ("p-" + std::to_string(1000 + i) + ".png"), 1, 1, 0);
    AdvancedAssetManager m(1, false, 720);
    m.setClock(clock);
    m.enqueue(PackagedFile::of("many"));
    // A folder is expanded into its files when it is queued, before loadQueue is called.
    EXPECT_EQ(m.numQueuedAssets(), static_cast<std::size_t>(files));
    std::vector<double> ratios;
    m.loadQueue([&](double r) { ratios.push_back(r); });
    EXPECT_TRUE(ratios.empty());  // nothing happens before the next frame
    EXPECT_TRUE(m.getTextures().empty());
    // Two frames more than the load needs, so a callback that came again after the ratio 1 would
    // make the count wrong.
    for (int i = 0; i < 5; ++i) clock.advanceTime(1.0 / 60);
    ASSERT_EQ(ratios.size(), 3u);
    EXPECT_LT(ratios[0], ratios[1]);
    EXPECT_LT(ratios[1], 1);
    EXPECT_EQ(ratios[2], 1);
    EXPECT_EQ(m.getTextures("p-").size(), static_cast<std::size_t>(files));
    EXPECT_FALSE(m.isLoading());
    // The manager takes itself off the clock once the queue is done.
    EXPECT_EQ(clock.size(), 0u);

    // An empty queue still reports 1.
    std::vector<double> again;
    m.loadQueue([&](double r) { again.push_back(r); });
    clock.advanceTime(1.0 / 60);
    EXPECT_EQ(again, std::vector<double>{1});
}

TEST_F(AssetManagerTest, PurgeForgetsEverythingAndStopsALoadButKeepsTheCallback) {
    // The purge has to hit a load in progress, so 60 must be more than FILES_PER_FRAME: after one
    // frame some pictures are loaded and the rest still wait.
    for (int i = 0; i < 60; ++i) writePng(dir / "p" / ("q-" + std::to_string(i) + ".png"), 1, 1, 0);
    int incorrect = 0;
    AdvancedAssetManager m(1, false, 721);
    m.setIncorrectAssetsCallback([&] { ++incorrect; });
    m.setClock(clock);
    m.enqueue(PackagedFile::of("p"));
    bool finished = false;
    m.loadQueue([&](double r) { finished = finished || r >= 1; });
    clock.advanceTime(1.0 / 60);
    EXPECT_FALSE(m.getTextures("q-").empty());
    m.purge();
    // Enough frames for a load that was still running to go on; neither a texture nor the final
    // ratio may arrive.
    for (int i = 0; i < 10; ++i) clock.advanceTime(1.0 / 60);
    EXPECT_FALSE(finished);
    EXPECT_TRUE(m.getTextures().empty());
    // The folder comes from the stage height of 721 given to the constructor, and a purge leaves
    // it alone.
    EXPECT_EQ(m.textureRootFolder(), "assets/xh/");
    EXPECT_EQ(clock.size(), 0u);
}

TEST_F(AssetManagerTest, AnUnreadablePictureRaisesIoErrorAndTheRestLoads) {
    writeText(dir / "f/broken.png", "this is no picture");
    writeText(dir / "f/empty.png", "");
    writePng(dir / "f/fine.png", 2, 2, 0);
    AdvancedAssetManager m(1, false, 720);
    std::vector<std::string> urls;
    // The event's data has to hold exactly a std::string, the file's URL; any_cast throws for any
    // other type.
    m.addEventListener(AdvancedAssetManager::IO_ERROR,
                       [&](platform::Event& e) { urls.push_back(std::any_cast<std::string>(e.data())); });
    m.enqueue(PackagedFile::of("f"));
    load(m);
    // Only the file with unreadable content raises the event. The empty one is passed over without
    // it and yields no texture either.
    EXPECT_EQ(urls, std::vector<std::string>{"app:/f/broken.png"});
    EXPECT_EQ(m.getTexture("broken"), nullptr);
    EXPECT_EQ(m.getTexture("empty"), nullptr);
    EXPECT_NE(m.getTexture("fine"), nullptr);
}

TEST_F(AssetManagerTest, QueuedTextsNeverLeaveThePackagedFolder) {
    // The file really exists next to the packaged folder, so it is refused for where it lies and
    // not for being absent.
    writePng(dir.parent_path() / (dir.filename().string() + "-outside.png"), 1, 1, 0);
    AdvancedAssetManager m(1, false, 720);
    m.enqueue(std::string("../") + dir.filename().string() + "-outside.png");
    m.enqueue(std::string("/etc/hostname"));
    m.enqueue(std::string("missing/folder"));
    EXPECT_EQ(m.numQueuedAssets(), 0u);
    // It lies outside dir, so TearDown would not remove it.
    fs::remove(dir.parent_path() / (dir.filename().string() + "-outside.png"));
}

// --- the size table -------------------------------------------------------

TEST(AssetsProtectionTable, HoldsEveryFolderLoadedFileOfThisBuildAtItsSize) {
    const auto& table = AssetsProtection::assets();
    // A lower bound, since the loop below would also pass on an empty table.
    EXPECT_GT(table.size(), 400u);
    ASSERT_TRUE(table.count("app:/assets/hud/timer_bg.png"));
    ASSERT_TRUE(table.count("app:/assets-tournaments/brand-3/assets-farsi/tournament-btn.png"));
    EXPECT_FALSE(table.count("app:/assets-preload/bg.png"));
    for (const auto& [url, size] : table) {
        // Drops the five characters of "app:/", leaving the path relative to the packaged folder.
        const fs::path file = kBuildPackaged / url.substr(5);
        ASSERT_TRUE(fs::exists(file)) << url;
        EXPECT_EQ(fs::file_size(file), size) << url;
    }
}

TEST_F(AssetManagerTest, TheSizeTestCatchesAChangedFileOnlyWhenQueuedAsPackagedFile) {
    // A copy of the build's hud folder, one file one byte longer.
    fs::create_directories(dir / "assets");
    // Copied because the next steps lengthen and shorten files, which must not happen to the
    // build's own folder.
    fs::copy(kBuildPackaged / "assets/hud", dir / "assets/hud", fs::copy_options::recursive);
    int incorrect = 0;
    AdvancedAssetManager m(1, false, 720);

    // Untouched files pass, with or without the callback.
    m.setIncorrectAssetsCallback([&] { ++incorrect; });
    m.enqueue(PackagedFile::of("assets/hud/"));
    load(m);
    EXPECT_EQ(incorrect, 0);

    { std::ofstream(dir / "assets/hud/timer_bg.png", std::ios::binary | std::ios::app) << '\0'; }
    // Loads the whole folder again, this time without the trailing slash. One changed file among
    // many gives one call.
    m.enqueue(PackagedFile::of("assets/hud"));
    load(m);
    EXPECT_EQ(incorrect, 1);
    // The file is still loaded and used.
    EXPECT_NE(m.getTexture("timer_bg"), nullptr);

    // One byte shorter is caught as well; a single file handle too.
    const auto size = fs::file_size(dir / "assets/hud/timer_bar.png");
    fs::resize_file(dir / "assets/hud/timer_bar.png", size - 1);
    // Only this file is queued, so timer_bg.png, still a byte too long, is not counted again: 1 +
    // 1 = 2.
    m.enqueue(PackagedFile::of("assets/hud/timer_bar.png"));
    load(m);
    EXPECT_EQ(incorrect, 2);

    // The same files through a relative path text are never tested.
    m.enqueue(std::string("assets/hud/timer_bg.png"));
    m.enqueue(std::string("assets/hud"));
    load(m);
    // Both changed files are still the wrong size, so an unchanged count shows that the text paths
    // skip the test.
    EXPECT_EQ(incorrect, 2);

    // Without a callback nothing is reported.
    AdvancedAssetManager quiet(1, false, 720);
    quiet.enqueue(PackagedFile::of("assets/hud"));
    load(quiet);
    EXPECT_EQ(incorrect, 2);
}

TEST_F(AssetManagerTest, TextureIndicesOutOfRangeAreClampedAndLogged) {
    std::vector<platform::TexturePtr> list;
    // The texture at index i is i + 1 wide, so the width tells which one was returned.
    for (int i = 0; i < 16; ++i) list.push_back(platform::Texture::fromColor(1 + i, 1, 0));
    struct Case {
        int index;
        int expectedWidth;
        const char* log;  // the error line, or "" for none
    };
    // With 16 textures the last valid index is 15. 16 and 99 fall back to it (width 16), -1 goes
    // to index 0 (width 1). The message for too large an index gives the index and the length, the
    // one for a negative index only the index.
    for (const Case& c : {Case{0, 1, ""}, Case{15, 16, ""}, Case{16, 16, "3:invalid texture index or textures array length (16, 16)"},
                          Case{99, 16, "3:invalid texture index or textures array length (99, 16)"},
                          Case{-1, 1, "3:invalid texture index (-1)"}}) {
        // Emptied for each case, so the comparison sees only that case's lines and also catches an
        // unexpected one.
        lines.clear();
        auto t = AdvancedAssetManager::textureAt(list, c.index);
        ASSERT_NE(t, nullptr) << c.index;
        EXPECT_EQ(t->width(), c.expectedWidth) << c.index;
        EXPECT_EQ(lines, std::string(c.log).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.log}) << c.index;
    }
    // An empty list has no index to clamp to, so the answer is null.
    EXPECT_EQ(AdvancedAssetManager::textureAt({}, 3), nullptr);
}
