// PNG textures, atlas descriptions and name lookups.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <stb/stb_image_write.h>

#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "platform/display/TextureRegistry.h"
#include "support/TestDirs.h"

using namespace platform;

namespace {
// The running test's own folder.
const std::filesystem::path& dir() {
    // The folder is made on the first call and kept for the life of the process, so tests run in
    // one process share it; that is why they use different file names.
    static const auto d = testdirs::fresh("textures");
    return d;
}
// Returns void because ASSERT_NE needs it. A failed write leaves only this helper, so the calling
// test goes on and fails later at its own load.
void writePng(const std::filesystem::path& p, int w, int h) {
    std::vector<unsigned char> px(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) px[i] = 200, px[i + 1] = 100, px[i + 2] = 50, px[i + 3] = 128;
    ASSERT_NE(stbi_write_png(p.string().c_str(), w, h, 4, px.data(), w * 4), 0);
}
// The temporary stream is closed at the end of the statement, so the text is on disk before a
// loader opens the file. An existing file is overwritten.
void writeText(const std::filesystem::path& p, const std::string& s) { std::ofstream(p) << s; }
} // namespace

TEST(DisplayTexture, LoadsPngWithScaleAndPremultipliesAlpha) {
    writePng(dir() / "pic.png", 64, 32);
    // Scale 2 divides the point size only: 64 x 32 pixels become 32 x 16 points, while base()
    // keeps the 64 pixels.
    auto t = Texture::fromFile((dir() / "pic.png").string(), 2);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 32);
    EXPECT_EQ(t->height(), 16);
    EXPECT_EQ(t->base()->width(), 64);
    const auto& px = t->base()->pendingPixels();
    // The size is asserted first so that a short buffer ends the test before px[0] is read.
    ASSERT_EQ(px.size(), 64u * 32u * 4u);
    EXPECT_EQ(px[0], 100);  // 200 * 128 / 255
    EXPECT_EQ(px[3], 128);
    EXPECT_EQ(Texture::fromFile((dir() / "missing.png").string()), nullptr);
    writeText(dir() / "bad.png", "not a picture");
    EXPECT_EQ(Texture::fromFile((dir() / "bad.png").string()), nullptr);
}

TEST(DisplayTexture, AtlasFromJsonFileWithFramesAndScale) {
    writePng(dir() / "sheet.png", 128, 64);
    // The image name is resolved beside the JSON file. Region and frame numbers are in pixels and
    // come out halved at scale 2.
    writeText(dir() / "sheet.json", R"({"image": "sheet.png", "scale": 2, "textures": [
        {"name": "btn", "x": 0, "y": 0, "w": 64, "h": 32},
        {"name": "icon", "x": 64, "y": 0, "w": 20, "h": 20, "frameX": 4, "frameY": 6, "frameW": 32, "frameH": 32}]})");
    std::string error;
    auto atlas = TextureAtlas::fromFile((dir() / "sheet.json").string(), &error);
    ASSERT_TRUE(atlas) << error;
    auto btn = atlas->getTexture("btn");
    ASSERT_TRUE(btn);
    EXPECT_EQ(btn->width(), 32);  // points at scale 2
    // Texture coordinates do not depend on the scale: the right edge is at pixel 64 of 128, hence
    // 0.5.
    EXPECT_FLOAT_EQ(btn->u1(), 0.5f);
    auto icon = atlas->getTexture("icon");
    ASSERT_TRUE(icon);
    EXPECT_TRUE(icon->trimmed());
    // The full frame gives the width, 32 / 2 = 16; the cut-out region is 20 / 2 = 10 wide and sits
    // frameX 4 / 2 = 2 points in.
    EXPECT_EQ(icon->width(), 16);
    EXPECT_EQ(icon->trimX(), 2);
    EXPECT_EQ(icon->regionWidth(), 10);
    EXPECT_EQ(atlas->getTexture("nothing"), nullptr);
}

TEST(DisplayTexture, BadAtlasDescriptionsAreRefusedWithAReason) {
    writePng(dir() / "small.png", 16, 16);
    // Each description is paired with a fragment its error must contain, so the rest of the
    // wording may change. The 32-wide region overruns a 16-pixel image, and the width "8" is
    // refused because it is a string, not a number.
    const std::pair<const char*, const char*> cases[] = {
        {"not json", "not a JSON"},
        {R"({"image": "small.png"})", "textures"},
        {R"({"image": "../small.png", "textures": []})", "beside"},
        {R"({"image": "small.png", "textures": [{"name": "a", "x": 0, "y": 0, "w": 32, "h": 8}]})", "outside"},
        {R"({"image": "small.png", "textures": [{"name": "a", "x": 0, "y": 0, "w": "8", "h": 8}]})", "needs x"},
        {R"({"image": "small.png", "scale": -1, "textures": []})", "scale"},
    };
    for (const auto& [json, why] : cases) {
        writeText(dir() / "case.json", json);
        std::string error;
        EXPECT_EQ(TextureAtlas::fromFile((dir() / "case.json").string(), &error), nullptr) << json;
        // For text that does not parse, only the null result is checked; the fragment there is
        // just a label.
        if (std::string(why) != "not a JSON") {
            EXPECT_NE(error.find(why), std::string::npos) << error;
        }
    }
    // Nested far deeper than any description: read like text that is no JSON.
    const int depth = 10'000;
    // The brackets balance and the required keys are present, so only the depth can be the reason
    // for refusal. The error argument is left out here, which must work as well.
    writeText(dir() / "case.json", R"({"image": "small.png", "textures": [], "x": )" + std::string(depth, '[') +
                                       std::string(depth, ']') + "}");
    EXPECT_EQ(TextureAtlas::fromFile((dir() / "case.json").string()), nullptr);
}

TEST(DisplayTexture, PrefixLookupIsInNameOrderWithoutRegardToCase) {
    TextureRegistry reg;
    // The width marks each texture, so a lookup can tell which one it got.
    auto t = [](int w) { return Texture::fromColor(w, 1, 0); };
    // Added out of order, with mixed case.
    reg.addTexture("emoji-2-8", t(8));
    reg.addTexture("emoji-2-1", t(1));
    reg.addTexture("Emoji-2-5", t(50));  // another prefix by case: not matched
    reg.addTexture("emoji-2-3", t(3));
    // Shares "emoji-2" but not the dash after it, so the prefix "emoji-2-" must leave it out.
    reg.addTexture("emoji-20-1", t(99));
    reg.addTexture("emoji-2-B", t(12));
    reg.addTexture("emoji-2-a", t(11));
    // Matching respects case but sorting does not: plain byte order would put "B" before "a".
    EXPECT_EQ(reg.getNames("emoji-2-"),
              (std::vector<std::string>{"emoji-2-1", "emoji-2-3", "emoji-2-8", "emoji-2-a", "emoji-2-B"}));
    EXPECT_TRUE(reg.getTextures("nothing-").empty());
    // A later texture replaces the earlier one of the same name.
    reg.addTexture("emoji-2-1", t(7));
    EXPECT_EQ(reg.getTextures("emoji-2-")[0]->width(), 7);

    auto atlas = std::make_shared<TextureAtlas>(Texture::fromColor(64, 64, 0));
    atlas->addRegion("ball-diffuse-10", {0, 0, 10, 10});
    atlas->addRegion("ball-diffuse-02", {10, 0, 10, 10});
    atlas->addRegion("BALL-DIFFUSE-01", {20, 0, 10, 10});
    // Added as 10 then 02, returned sorted; the upper-case name fails the prefix just as in the
    // registry.
    EXPECT_EQ(atlas->getNames("ball-diffuse-"), (std::vector<std::string>{"ball-diffuse-02", "ball-diffuse-10"}));
    reg.addAtlas(atlas);
    // The registry answers prefix and exact lookups from its atlases too. The upper-case region is
    // missing from this prefix but is found under its exact name.
    EXPECT_EQ(reg.getTextures("ball-diffuse-").size(), 2u);
    EXPECT_TRUE(reg.has("BALL-DIFFUSE-01"));
}
