#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/NativeSounds.h"
#include "platform/events/PlatformLog.h"
#include "platform/runtime/AppFolders.h"

using platform::NativeSounds;
using platform::SoundCopy;

namespace {

// A 16-bit mono WAV of a sine at `freq` lasting `seconds`.
std::string wav(double seconds, double freq = 440, double amp = 0.5) {
    const std::uint32_t rate = 22050;
    const auto n = static_cast<std::uint32_t>(seconds * rate);
    std::string d;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) d.push_back(char((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&](std::uint16_t v) {
        d.push_back(char(v & 0xFF));
        d.push_back(char(v >> 8));
    };
    d += "RIFF";
    u32(36 + n * 2);
    d += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    d += "data";
    u32(n * 2);
    for (std::uint32_t i = 0; i < n; ++i)
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(amp * 32767 * std::sin(2 * M_PI * freq * i / rate))));
    return d;
}

void put(const std::filesystem::path& p, const std::string& bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

std::string get(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class NativeSoundsTest : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        dir = std::filesystem::temp_directory_path() /
              ("pl-sounds-" + std::to_string(::getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        packaged = dir / "packaged";
        storage = dir / "storage";
        std::filesystem::create_directories(storage);
        previous = platform::AppFolders::storageDir();
        platform::AppFolders::setStorageDir(storage);
    }
    void TearDown() override {
        NativeSounds::shutdown();
        platform::AppFolders::setStorageDir(previous);
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir, packaged, storage, previous;
};

} // namespace

// A copy in private storage follows the packaged file: made when missing,
// kept while equal, made again when a new build ships a changed file of the
// same name, whether its size changed or only its bytes.
TEST_F(NativeSoundsTest, TheStorageCopyIsRefreshedWhenThePackagedFileChanges) {
    const auto file = packaged / "sfx" / "tick.wav";
    const std::string first = wav(0.1, 440), sameSize = wav(0.1, 880), longer = wav(0.2, 440);
    ASSERT_EQ(first.size(), sameSize.size());
    ASSERT_NE(first, sameSize);
    struct Step {
        const char* what;
        const std::string* bytes;
        SoundCopy expected;
    };
    for (const Step& s : {Step{"first start", &first, SoundCopy::Copied}, Step{"second start", &first, SoundCopy::Found},
                          Step{"bytes changed", &sameSize, SoundCopy::Refreshed},
                          Step{"unchanged again", &sameSize, SoundCopy::Found},
                          Step{"size changed", &longer, SoundCopy::Refreshed}}) {
        put(file, *s.bytes);
        const auto [how, path] = NativeSounds::readableCopy(file, storage);
        EXPECT_EQ(how, s.expected) << s.what;
        EXPECT_EQ(path, storage / "tick.wav") << s.what;
        EXPECT_EQ(get(path), *s.bytes) << s.what;
    }
    // A copy damaged on the device is replaced as well.
    put(storage / "tick.wav", "garbage");
    EXPECT_EQ(NativeSounds::readableCopy(file, storage).first, SoundCopy::Refreshed);
    EXPECT_EQ(get(storage / "tick.wav"), longer);
}

TEST_F(NativeSoundsTest, AMissingFileIsAnErrorAndAnUnwritableStoragePlaysThePackagedFile) {
    EXPECT_THROW(NativeSounds::readableCopy(packaged / "sfx/none.wav", storage), std::runtime_error);
    const auto file = packaged / "sfx" / "tick.wav";
    put(file, wav(0.05));
    // A storage "folder" that is a plain file: no copy can be written there.
    const auto blocked = dir / "blocked";
    put(blocked, "x");
    std::vector<std::string> errors;
    platform::setErrorSink([&](const std::string& l) { errors.push_back(l); });
    const auto [how, path] = NativeSounds::readableCopy(file, blocked);
    platform::setErrorSink(nullptr);
    EXPECT_EQ(how, SoundCopy::Packaged);
    EXPECT_EQ(path, file);
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(NativeSoundsTest, LoadsPlaysLoopsStopsAndUnloadsByName) {
    ASSERT_TRUE(NativeSounds::init()) << NativeSounds::failure();
    put(packaged / "a.wav", wav(0.5));
    put(packaged / "b.wav", wav(0.25, 660));
    EXPECT_EQ(NativeSounds::loadSound("a", packaged / "a.wav"), SoundCopy::Copied);
    EXPECT_EQ(NativeSounds::loadSound("b", packaged / "b.wav"), SoundCopy::Copied);
    EXPECT_EQ(NativeSounds::loadedCount(), 2u);
    EXPECT_NEAR(NativeSounds::levelsOf("a")->seconds, 0.5, 0.01);
    EXPECT_NEAR(NativeSounds::levelsOf("a")->peak, 0.5, 0.02);

    NativeSounds::play("a", 0.5);
    NativeSounds::play("a", 1.0);  // a sound may overlap itself
    EXPECT_EQ(NativeSounds::playingCount("a"), 2);
    NativeSounds::play("not-loaded", 1.0);  // dropped

    NativeSounds::loop("b", 1.0);
    NativeSounds::loop("b", 1.0);  // already looping: goes on as it is
    EXPECT_TRUE(NativeSounds::isLooping("b"));
    EXPECT_EQ(NativeSounds::playingCount("b"), 1);
    NativeSounds::stop("b");
    EXPECT_FALSE(NativeSounds::isLooping("b"));
    EXPECT_EQ(NativeSounds::playingCount("b"), 0);
    EXPECT_EQ(NativeSounds::playingCount("a"), 2);  // stopping one sound leaves the others

    NativeSounds::unloadSounds();
    EXPECT_EQ(NativeSounds::loadedCount(), 0u);
    EXPECT_EQ(NativeSounds::playingCount("a"), 0);
    NativeSounds::loop("b", 1.0);  // after unloading: nothing to play
    EXPECT_FALSE(NativeSounds::isLooping("b"));

    // A second start finds its copies; a changed packaged file is played anew.
    EXPECT_EQ(NativeSounds::loadSound("a", packaged / "a.wav"), SoundCopy::Found);
    put(packaged / "a.wav", wav(1.0));
    EXPECT_EQ(NativeSounds::loadSound("a", packaged / "a.wav"), SoundCopy::Refreshed);
    EXPECT_NEAR(NativeSounds::levelsOf("a")->seconds, 1.0, 0.01);
}

TEST_F(NativeSoundsTest, UnreadableOrMissingFilesAreErrorsAndLoadNothing) {
    ASSERT_TRUE(NativeSounds::init());
    put(packaged / "bad.wav", "RIFF....WAVEnot a sound at all");
    EXPECT_THROW(NativeSounds::loadSound("bad", packaged / "bad.wav"), std::runtime_error);
    EXPECT_THROW(NativeSounds::loadSound("none", packaged / "none.wav"), std::runtime_error);
    EXPECT_EQ(NativeSounds::loadedCount(), 0u);
}

TEST_F(NativeSoundsTest, AWaveWhoseChunksClaimMoreThanTheFileHoldsIsRefusedBeforeTheMixerReadsIt) {
    ASSERT_TRUE(NativeSounds::init());
    const std::string good = wav(0.1);
    auto withDataSize = [&](std::uint32_t size) {
        std::string d = good;
        for (int i = 0; i < 4; ++i) d[40 + i] = char((size >> (8 * i)) & 0xFF);
        return d;
    };
    // The mixer would allocate what the header claims: here nearly 4 GiB.
    put(packaged / "huge.wav", withDataSize(0xFFFF0000u));
    EXPECT_THROW(NativeSounds::loadSound("huge", packaged / "huge.wav"), std::runtime_error);
    put(packaged / "short.wav", withDataSize(static_cast<std::uint32_t>(good.size() - 44 + 1)));
    EXPECT_THROW(NativeSounds::loadSound("short", packaged / "short.wav"), std::runtime_error);
    put(packaged / "nodata.wav", good.substr(0, 36));
    EXPECT_THROW(NativeSounds::loadSound("nodata", packaged / "nodata.wav"), std::runtime_error);
    EXPECT_EQ(NativeSounds::loadedCount(), 0u);
    put(packaged / "exact.wav", withDataSize(static_cast<std::uint32_t>(good.size() - 44)));
    EXPECT_EQ(NativeSounds::loadSound("exact", packaged / "exact.wav"), SoundCopy::Copied);
}

TEST_F(NativeSoundsTest, WithoutADeviceEverythingIsSilentAndTheOpenIsNotRetried) {
    NativeSounds::shutdown();
    const char* before = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(NativeSounds::init());
    EXPECT_FALSE(NativeSounds::failure().empty());
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_FALSE(NativeSounds::init());  // remembered, not tried again
    put(packaged / "a.wav", wav(0.1));
    EXPECT_EQ(NativeSounds::loadSound("a", packaged / "a.wav"), SoundCopy::Packaged);
    NativeSounds::play("a", 1);
    NativeSounds::loop("a", 1);
    NativeSounds::stop("a");
    NativeSounds::unloadSounds();
    EXPECT_EQ(NativeSounds::loadedCount(), 0u);
    EXPECT_FALSE(NativeSounds::isLooping("a"));
    EXPECT_FALSE(std::filesystem::exists(storage / "a.wav"));
    if (before) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
}
