// The build's sounds as the player gets them: every registry file packaged
// under its name, in the format its extension says, and, decoded by the
// native player, long enough to hear, audible and never clipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/SoundsUtils.h"
#include "platform/audio/NativeSounds.h"
#include "platform/runtime/AppFolders.h"

// Parameters print as the sound's name, so test names carry no raw bytes.
static void PrintTo(const SoundsUtils& s, std::ostream* os) { *os << s.name; }

namespace {

std::string head(const std::filesystem::path& p, std::size_t n) {
    std::ifstream in(p, std::ios::binary);
    std::string s(n, '\0');
    in.read(s.data(), static_cast<std::streamsize>(n));
    s.resize(static_cast<std::size_t>(in.gcount()));
    return s;
}

std::uint32_t le32(const std::string& s, std::size_t at) {
    return std::uint32_t(std::uint8_t(s[at])) | std::uint32_t(std::uint8_t(s[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(s[at + 2])) << 16 | std::uint32_t(std::uint8_t(s[at + 3])) << 24;
}
std::uint16_t le16(const std::string& s, std::size_t at) {
    return std::uint16_t(std::uint8_t(s[at]) | std::uint8_t(s[at + 1]) << 8);
}

class PackagedSound : public testing::TestWithParam<SoundsUtils> {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_TRUE(platform::NativeSounds::init()) << platform::NativeSounds::failure();
    }
    static void TearDownTestSuite() { platform::NativeSounds::shutdown(); }
};

} // namespace

TEST_P(PackagedSound, IsThereInItsFormatAudibleAndUnclipped) {
    const auto& s = GetParam();
    const auto file = platform::AppFolders::packagedDir() / s.path;
    ASSERT_TRUE(std::filesystem::is_regular_file(file)) << file;
    const std::string h = head(file, 44);
    if (s.format == ".wav") {
        ASSERT_EQ(h.size(), 44u);
        EXPECT_EQ(h.substr(0, 4), "RIFF");
        EXPECT_EQ(h.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(le16(h, 20), 1);   // PCM
        EXPECT_EQ(le16(h, 34), 16);  // bits per sample
        EXPECT_EQ(le32(h, 24), 44100u);
        EXPECT_EQ(le32(h, 4) + 8, std::filesystem::file_size(file));
    } else {
        // An ID3 tag or an MPEG audio frame (layer III) right away.
        ASSERT_GE(h.size(), 4u);
        const bool id3 = h.substr(0, 3) == "ID3";
        const bool frame = std::uint8_t(h[0]) == 0xFF && (std::uint8_t(h[1]) & 0xE6) == 0xE2;
        EXPECT_TRUE(id3 || frame) << s.name;
    }
    platform::NativeSounds::loadSound(s.name, file);
    const auto levels = platform::NativeSounds::levelsOf(s.name);
    ASSERT_TRUE(levels) << s.name;
    EXPECT_GT(levels->seconds, 0.03) << s.name;
    EXPECT_LT(levels->seconds, 3.0) << s.name;
    EXPECT_GT(levels->rms, 0.01) << s.name;    // not silent
    EXPECT_GT(levels->peak, 0.3) << s.name;    // levelled to a useful loudness
    EXPECT_LT(levels->peak, 0.98) << s.name;   // headroom: never at full scale
    platform::NativeSounds::unloadSounds();
}

INSTANTIATE_TEST_SUITE_P(Registry, PackagedSound, testing::ValuesIn(SoundsUtils::all()),
                         [](const testing::TestParamInfo<SoundsUtils>& i) { return i.param.name; });

// The clock sound loops for as long as the turn runs out, so it must keep
// time: exactly one second, tick and tock.
TEST(PackagedClock, LoopsOnAWholeSecond) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_TRUE(platform::NativeSounds::init());
    const auto file = platform::AppFolders::packagedDir() / SoundsUtils::CLOCK.path;
    const std::string h = head(file, 44);
    ASSERT_EQ(h.size(), 44u);
    EXPECT_EQ(le32(h, 40), 44100u * 2);  // data bytes: one second of 16-bit mono
    platform::NativeSounds::shutdown();
}
