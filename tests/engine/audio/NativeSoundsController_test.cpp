/*
 * Drives the game's sound requests against a journal that stands in for the native player. A
 * request enters NativeSoundsController, which turns its loudness into a numbered call name or
 * drops it, and the journal stores what comes out. NativeSoundCalls::resolve is tested separately
 * as the next step, from call name to sound, kind and volume. SoundsController is put on top where
 * loading and purging matter. Test and controller share one journal, so failures are set on it
 * before the controller is built and results are read from it later.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "Log.h"
#include "engine/audio/NativeSoundCalls.h"
#include "engine/audio/NativeSoundsController.h"
#include "engine/audio/SoundsController.h"
#include "engine/audio/SoundsUtils.h"
#include "platform/runtime/AppFolders.h"

namespace {

// The native player as a journal of what reached it.
struct RecordingCalls : INativeSoundCalls {
    void init() override {
        // Counted before the throw, so a failed start still shows as one attempt.
        ++inits;
        if (failInit) throw std::runtime_error("no device here");
    }
    void loadSound(const std::string& name, const std::filesystem::path& file) override {
        // Throws before the push, so loads lists only the files that got through. The message
        // carries the path, which puts the sound's name in it.
        if (name == missing) throw std::runtime_error("Sound file " + file.string() + " does not exist");
        loads.push_back(name + "=" + file.string());
    }
    void call(const std::string& name) override { calls.push_back(name); }
    // Goes into the same list as the plays, so a test that expects an empty or exact list covers
    // unloading too.
    void unloadSounds() override { calls.push_back("unloadSounds"); }

    bool failInit = false;
    std::string missing;
    int inits = 0;
    std::vector<std::string> loads;
    std::vector<std::string> calls;
};

// The sink captures this, so the object must stay where it was built. Declared ahead of the
// controllers in a test, it is destroyed after them and still hears what they log on the way out.
struct LogCapture {
    LogCapture() {
        Log::setSink([this](const std::string& l) { lines.push_back(l); });
    }
    // The body runs before the members are destroyed, so the sink is replaced while lines still
    // exists.
    ~LogCapture() { Log::setSink(nullptr); }
    std::vector<std::string> lines;
};

using Request = std::function<void(NativeSoundsController&)>;

struct CallCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores: 0.029 is written 0_029.
    const char* label;
    Request request;
    const char* expected;  // "" when no call is made
};

// Found by argument-dependent lookup, so it has to stay in the namespace of CallCase; otherwise
// GoogleTest prints the struct's raw bytes.
void PrintTo(const CallCase& c, std::ostream* os) { *os << c.label; }

class CallNames : public testing::TestWithParam<CallCase> {};

} // namespace

// The loudness levels and bounds of every levelled request, and the call
// each plain request makes.
TEST_P(CallNames, EachRequestMakesItsOneCall) {
    auto calls = std::make_shared<RecordingCalls>();
    NativeSoundsController c(calls);
    GetParam().request(c);
    // Copied into a string so that the comparison below is by text, not by pointer.
    const std::string want = GetParam().expected;
    if (want.empty()) EXPECT_TRUE(calls->calls.empty()) << (calls->calls.empty() ? "" : calls->calls[0]);
    else EXPECT_EQ(calls->calls, std::vector<std::string>{want});
}

// Values sit on both sides of a threshold: a ball at 0.029 is silent and at 0.03 plays level 1,
// 0.29 is still level 1 and 0.3 is level 2, 0.69 is level 3 and 0.7 is level 4. Families differ:
// 0.5 is level 3 for a ball but already the top level, 2, for a pocket. An input of 7 stays at
// level 5. NaN has its own row because every ordered comparison with it is false, so a plain
// "below 0.03" check would let it through.
INSTANTIATE_TEST_SUITE_P(
    Levels, CallNames,
    testing::Values(
        CallCase{"ball_0_029_silent", [](auto& c) { c.playBallCollision(0.029); }, ""},
        CallCase{"ball_0_03", [](auto& c) { c.playBallCollision(0.03); }, "playBallCollision1"},
        CallCase{"ball_0_1", [](auto& c) { c.playBallCollision(0.1); }, "playBallCollision1"},
        CallCase{"ball_0_29", [](auto& c) { c.playBallCollision(0.29); }, "playBallCollision1"},
        CallCase{"ball_0_3", [](auto& c) { c.playBallCollision(0.3); }, "playBallCollision2"},
        CallCase{"ball_0_5", [](auto& c) { c.playBallCollision(0.5); }, "playBallCollision3"},
        CallCase{"ball_0_69", [](auto& c) { c.playBallCollision(0.69); }, "playBallCollision3"},
        CallCase{"ball_0_7", [](auto& c) { c.playBallCollision(0.7); }, "playBallCollision4"},
        CallCase{"ball_0_75", [](auto& c) { c.playBallCollision(0.75); }, "playBallCollision4"},
        CallCase{"ball_0_9", [](auto& c) { c.playBallCollision(0.9); }, "playBallCollision5"},
        CallCase{"ball_1", [](auto& c) { c.playBallCollision(); }, "playBallCollision5"},
        CallCase{"ball_above_1", [](auto& c) { c.playBallCollision(7); }, "playBallCollision5"},
        CallCase{"ball_nan_silent",
                 [](auto& c) { c.playBallCollision(std::numeric_limits<double>::quiet_NaN()); }, ""},
        CallCase{"cushion_0_029_silent", [](auto& c) { c.playBallCollisionCushion(0.029); }, ""},
        CallCase{"cushion_0_03", [](auto& c) { c.playBallCollisionCushion(0.03); }, "playBallCollisionCushion1"},
        CallCase{"cushion_0_5", [](auto& c) { c.playBallCollisionCushion(0.5); }, "playBallCollisionCushion3"},
        CallCase{"cushion_1", [](auto& c) { c.playBallCollisionCushion(); }, "playBallCollisionCushion5"},
        CallCase{"pocket_0_49", [](auto& c) { c.playBallInPocket(0.49); }, "playBallInPocket1"},
        CallCase{"pocket_0_5", [](auto& c) { c.playBallInPocket(0.5); }, "playBallInPocket2"},
        CallCase{"pocket_default", [](auto& c) { c.playBallInPocket(); }, "playBallInPocket2"},
        CallCase{"cue_weak_0_29", [](auto& c) { c.playCueBallShotWeak(0.29); }, "playCueBallShotWeak1"},
        CallCase{"cue_weak_0_3", [](auto& c) { c.playCueBallShotWeak(0.3); }, "playCueBallShotWeak2"},
        CallCase{"cue_weak_default", [](auto& c) { c.playCueBallShotWeak(); }, "playCueBallShotWeak2"},
        CallCase{"cue_strong", [](auto& c) { c.playCueBallShotStrong(); }, "playCueBallShotStrong"},
        CallCase{"timer_end", [](auto& c) { c.playTimerEnd(); }, "playTimerEnd"},
        CallCase{"stop_timer_end", [](auto& c) { c.stopTimerEnd(); }, "stopTimerEnd"},
        CallCase{"chat", [](auto& c) { c.playChatRecieved(); }, "chatRecieved"},
        CallCase{"cover_open", [](auto& c) { c.playCoverOpen(); }, "playCoverOpen"},
        CallCase{"gold", [](auto& c) { c.playGoldWin(); }, "playGoldWin"}),
    [](const testing::TestParamInfo<CallCase>& i) { return std::string(i.param.label); });

// The stop must pass while muted, or a clock loop started earlier could not be ended until the
// sound is back on.
TEST(NativeSoundsController, MutedDropsEveryRequestButTheClockStop) {
    auto calls = std::make_shared<RecordingCalls>();
    NativeSoundsController c(calls);
    c.playTimerEnd();  // the clock runs before the sound is muted
    c.setMuted(true);
    EXPECT_TRUE(calls->calls == std::vector<std::string>{"playTimerEnd"});  // muting stops nothing
    // Levelled requests use their default loudness, which is above the silent range, so each entry
    // makes a call when unmuted. The clock stop is kept out because it is the exception.
    const std::vector<Request> all{
        [](auto& s) { s.playBallCollision(); },  [](auto& s) { s.playBallCollisionCushion(); },
        [](auto& s) { s.playBallInPocket(); },   [](auto& s) { s.playCueBallShotWeak(); },
        [](auto& s) { s.playCueBallShotStrong(); }, [](auto& s) { s.playTimerEnd(); },
        [](auto& s) { s.playYourTurn(); },       [](auto& s) { s.playFaul(); },
        [](auto& s) { s.playButtonClick(); },    [](auto& s) { s.playSoundOn(); },
        [](auto& s) { s.playSuccessfulPurchase(); }, [](auto& s) { s.playWin(); },
        [](auto& s) { s.playLose(); },           [](auto& s) { s.playBoxDrop(); },
        [](auto& s) { s.playBoxShake(); },       [](auto& s) { s.playCoverOpen(); },
        [](auto& s) { s.playShardsWin(); },      [](auto& s) { s.playGoldWin(); },
        [](auto& s) { s.playLevelUp(); },        [](auto& s) { s.playOpponentFound(); },
        [](auto& s) { s.playChallenge(); },      [](auto& s) { s.playAchievement(); },
        [](auto& s) { s.playChatRecieved(); }};
    for (const auto& r : all) r(c);
    c.stopTimerEnd();
    // The first entry dates from before muting. Only the stop was added, so the second
    // playTimerEnd was dropped as well.
    EXPECT_EQ(calls->calls, (std::vector<std::string>{"playTimerEnd", "stopTimerEnd"}));
    // Unmuted again, every one of them is heard.
    c.setMuted(false);
    calls->calls.clear();
    for (const auto& r : all) r(c);
    EXPECT_EQ(calls->calls.size(), all.size());
    // The size alone would miss two requests making the same call; the set would then come out
    // smaller than the list.
    EXPECT_EQ(std::set<std::string>(calls->calls.begin(), calls->calls.end()).size(), all.size());
}

// Every call the controller can make names a sound of the registry, and
// between them they play all 23.
TEST(NativeSoundCalls, EveryCallPlaysARegisteredSoundAndEverySoundHasACall) {
    // A set, because 24 calls have to fill 23 names: a loop's start and its stop can name the same
    // sound.
    std::set<std::string> heard;
    for (const char* call : {"playBallCollision1", "playBallCollisionCushion5", "playBallInPocket2",
                             "playCueBallShotWeak1", "playCueBallShotStrong", "playTimerEnd", "stopTimerEnd",
                             "playYourTurn", "playFaul", "playButtonClick", "playSoundOn",
                             "playSuccessfulPurchase", "playWin", "playLose", "playBoxDrop", "playBoxShake",
                             "playCoverOpen", "playShardsWin", "playGoldWin", "playLevelUp", "playOpponentFound",
                             "playChallenge", "playAchievement", "chatRecieved"}) {
        const auto a = NativeSoundCalls::resolve(call);
        // Must end the test here, since the result is dereferenced next.
        ASSERT_TRUE(a) << call;
        heard.insert(a->sound);
    }
    std::set<std::string> registry;
    for (const auto& s : SoundsUtils::all()) registry.insert(s.name);
    // Equality works both ways: it fails on a sound without a call and on a call whose sound is
    // not registered.
    EXPECT_EQ(heard, registry);
    // Dereferenced unchecked, relying on the loop above having already resolved both timer calls.
    EXPECT_EQ(NativeSoundCalls::resolve("playTimerEnd")->kind, NativeSoundCalls::Kind::Loop);
    EXPECT_EQ(NativeSoundCalls::resolve("stopTimerEnd")->kind, NativeSoundCalls::Kind::Stop);
}

TEST(NativeSoundCalls, HigherLevelsAreLouderAndTheTopIsFull) {
    // Levels run from 1 to the given count and are appended to the name. For playBallCollision, 1
    // to 5 must resolve, while the bare name, playBallCollision0 and playBallCollision6 must not.
    for (const auto& [call, levels] : std::vector<std::pair<std::string, int>>{
             {"playBallCollision", 5}, {"playBallCollisionCushion", 5}, {"playBallInPocket", 2},
             {"playCueBallShotWeak", 2}}) {
        double previous = 0;
        for (int l = 1; l <= levels; ++l) {
            const auto a = NativeSoundCalls::resolve(call + std::to_string(l));
            ASSERT_TRUE(a) << call << l;
            // Strictly greater, so two levels of equal volume fail too.
            EXPECT_GT(a->volume, previous) << call << l;
            EXPECT_GT(a->volume, 0.05) << call << l;  // the softest level is still heard
            previous = a->volume;
        }
        // After the loop, previous holds the volume of the top level.
        EXPECT_DOUBLE_EQ(previous, 1.0) << call;
        // No level digit, level 0 or a level past the top: not a call the player knows.
        for (const auto& bad : {call, call + "0", call + std::to_string(levels + 1)})
            EXPECT_FALSE(NativeSoundCalls::resolve(bad)) << bad;
    }
    // A call without levels rejects a trailing digit instead of ignoring it.
    EXPECT_FALSE(NativeSoundCalls::resolve("playCueBallShotStrong2"));
    EXPECT_FALSE(NativeSoundCalls::resolve("playSomething"));
}

TEST(NativeSoundsController, APlayerThatCannotStartIsLoggedOnceAndTheGameRunsSilent) {
    LogCapture log;
    auto calls = std::make_shared<RecordingCalls>();
    calls->failInit = true;
    {
        // Lives in an inner scope, so whatever its destruction does is included in the counts
        // below.
        SoundsController sounds(std::make_shared<NativeSoundsController>(calls));
        EXPECT_FALSE(sounds.soundManager()->available());
        sounds.loadSounds(SoundsUtils::all());
        auto& c = *sounds.soundManager();
        c.playBallCollision();
        c.playTimerEnd();
        c.stopTimerEnd();
        c.playWin();
        // Purging must not reach a player that never started: the journal would show unloadSounds.
        sounds.purge();
    }
    // Loading and four later requests did not trigger another attempt to start.
    EXPECT_EQ(calls->inits, 1);
    EXPECT_TRUE(calls->loads.empty());
    EXPECT_TRUE(calls->calls.empty());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("no device here"), std::string::npos) << log.lines[0];
}

TEST(SoundsController, LoadsTheRegistryInOrderAndAMissingFileSkipsOnlyItself) {
    LogCapture log;
    auto calls = std::make_shared<RecordingCalls>();
    // The clock stands at index 7 of the registry, so sounds on both sides of the failing one must
    // still load.
    calls->missing = SoundsUtils::CLOCK.name;
    SoundsController sounds(std::make_shared<NativeSoundsController>(calls));
    sounds.loadSounds(SoundsUtils::all());
    ASSERT_EQ(calls->loads.size(), 22u);
    const auto packaged = platform::AppFolders::packagedDir();
    // First and last entries are compared with full paths, built from the packaged folder so that
    // they hold wherever it lies.
    EXPECT_EQ(calls->loads.front(), "sfx_achievement=" + (packaged / "sfx/sfx_achievement.wav").string());
    EXPECT_EQ(calls->loads.back(), "sfx_chat_notification=" + (packaged / "sfx/sfx_chat_notification.mp3").string());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("sfx_clock"), std::string::npos);
    sounds.purge();
    // An exact match also shows that loading by itself made no calls.
    EXPECT_EQ(calls->calls, std::vector<std::string>{"unloadSounds"});
}

TEST(SoundsUtils, TheRegistryHoldsTwentyThreeFilesInStartUpOrder) {
    const auto& all = SoundsUtils::all();
    ASSERT_EQ(all.size(), 23u);
    EXPECT_EQ(all[0].name, "sfx_achievement");
    EXPECT_EQ(all[7].path, "sfx/sfx_clock.wav");
    EXPECT_EQ(all[18].path, "sfx/sfx_soundon.mp3");
    EXPECT_EQ(all[22].path, "sfx/sfx_chat_notification.mp3");
    std::set<std::string> names;
    for (const auto& s : all) {
        names.insert(s.name);
        // The format includes its dot: "sfx/" + "sfx_clock" + ".wav" gives the path checked at
        // index 7.
        EXPECT_EQ(s.path, "sfx/" + s.name + s.format);
        EXPECT_TRUE(s.format == ".wav" || s.format == ".mp3") << s.name;
    }
    // Sounds are loaded and resolved by name, so a duplicate would be ambiguous; the count of 23
    // entries alone would not reveal one.
    EXPECT_EQ(names.size(), 23u);
}
