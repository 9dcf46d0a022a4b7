/*
 * Checks which native call a sound request becomes, with a recorder standing in for the player. A
 * strength passes through a curve that rises fast and levels off, and its place on the curve picks
 * a numbered level. The frame clock limits collisions to one of each kind a frame, and muting
 * drops play requests but lets the clock sound be stopped. The last two tests run the real SDL
 * player, first with a driver that cannot start and then with one that needs no device, so they
 * alter the process environment and shut the shared player down when done.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Log.h"
#include "billiard/sound/GlobalSoundsController.h"
#include "engine/audio/NativeSoundCalls.h"
#include "platform/audio/NativeSounds.h"
#include "platform/runtime/AppFolders.h"

namespace {

// Keeps the names of the calls in the order they arrive. Starting and loading leave no trace,
// while unloading is recorded under its own name so a purge can be seen.
struct RecordingCalls : INativeSoundCalls {
    void init() override {}
    void loadSound(const std::string&, const std::filesystem::path&) override {}
    void call(const std::string& name) override { calls.push_back(name); }
    void unloadSounds() override { calls.push_back("unloadSounds"); }
    std::vector<std::string> calls;
};

// The order of the members matters: sounds is built from calls and clock, so both must exist
// before it, and it is destroyed first, while the clock it is registered with is still alive.
struct Rig {
    platform::FrameClock clock;
    std::shared_ptr<RecordingCalls> calls = std::make_shared<RecordingCalls>();
    GlobalSoundsController sounds{std::make_shared<NativeSoundsController>(calls), clock};
    // Advancing by a sixtieth of a second is what frees the collision slots for the next sounds.
    void frame() { clock.advanceTime(1.0 / 60); }
};

struct StrengthCase {
    const char* label;
    std::function<void(GameSoundsController&, double)> request;
    double strength;
    const char* expected;  // "" for silence
};

// Lets GoogleTest name the case in its output; without it the struct would be printed as raw
// bytes.
void PrintTo(const StrengthCase& c, std::ostream* os) { *os << c.label; }

class StrengthCurve : public testing::TestWithParam<StrengthCase> {};

// The bounds of the strength curve, each probed just below and at (or just
// above) the strength where the call changes.
constexpr double E = 1e-3;
// These wrappers give the four requests one signature, so the table can hold them side by side.
void ball(GameSoundsController& s, double v) { s.playBallCollision(v); }
void cushion(GameSoundsController& s, double v) { s.playBallCollisionCushion(v); }
void pocketed(GameSoundsController& s, double v) { s.playBallInPocket(v); }
void cue(GameSoundsController& s, double v) { s.playCueBallShot(v); }

} // namespace

TEST_P(StrengthCurve, TheStrengthPicksTheCallAndLevel) {
    // A new rig for each case, as a second collision in the same frame would be dropped whatever
    // its strength.
    Rig r;
    GetParam().request(r.sounds, GetParam().strength);
    const std::string want = GetParam().expected;
    // The message is built only when the check fails, and then there is a call to show, so front()
    // is never used on an empty list.
    if (want.empty()) EXPECT_TRUE(r.calls->calls.empty()) << r.calls->calls.front();
    else EXPECT_EQ(r.calls->calls, std::vector<std::string>{want});
}

// Most bounds are given to four decimals, so they are probed with a margin of E on both sides.
// Strength 20 needs none above, as the curve gives exactly 0.5 there. Ball collisions alone fall
// silent when weak; a cushion, pocket or cue sound plays even at 0. An infinite strength ends on
// the strongest cue sound and NaN on the weakest.
INSTANTIATE_TEST_SUITE_P(
    Bounds, StrengthCurve,
    testing::Values(StrengthCase{"ball_0", ball, 0, ""}, StrengthCase{"ball_below_0_8789", ball, 0.8789 - E, ""},
                    StrengthCase{"ball_at_0_8789", ball, 0.8789 + E, "playBallCollision1"},
                    StrengthCase{"ball_below_10_2915", ball, 10.2915 - E, "playBallCollision1"},
                    StrengthCase{"ball_at_10_2915", ball, 10.2915 + E, "playBallCollision2"},
                    StrengthCase{"ball_below_20", ball, 20 - E, "playBallCollision2"},
                    StrengthCase{"ball_at_20", ball, 20, "playBallCollision3"},
                    StrengthCase{"ball_25", ball, 25, "playBallCollision3"},
                    StrengthCase{"ball_below_34_7393", ball, 34.7393 - E, "playBallCollision3"},
                    StrengthCase{"ball_at_34_7393", ball, 34.7393 + E, "playBallCollision4"},
                    StrengthCase{"ball_40", ball, 40, "playBallCollision4"},
                    StrengthCase{"ball_1000_never_level_5", ball, 1000, "playBallCollision4"},
                    StrengthCase{"ball_negative", ball, -5, ""},
                    StrengthCase{"cushion_0", cushion, 0, "playBallCollisionCushion1"},
                    StrengthCase{"cushion_below_6_4386", cushion, 6.4386 - E, "playBallCollisionCushion1"},
                    StrengthCase{"cushion_at_6_4386", cushion, 6.4386 + E, "playBallCollisionCushion2"},
                    StrengthCase{"cushion_below_16_1471", cushion, 16.1471 - E, "playBallCollisionCushion2"},
                    StrengthCase{"cushion_at_16_1471", cushion, 16.1471 + E, "playBallCollisionCushion3"},
                    StrengthCase{"cushion_below_30_8864", cushion, 30.8864 - E, "playBallCollisionCushion3"},
                    StrengthCase{"cushion_at_30_8864", cushion, 30.8864 + E, "playBallCollisionCushion4"},
                    StrengthCase{"cushion_40", cushion, 40, "playBallCollisionCushion4"},
                    StrengthCase{"pocket_0", pocketed, 0, "playBallInPocket1"},
                    StrengthCase{"pocket_below_8_3007", pocketed, 8.3007 - E, "playBallInPocket1"},
                    StrengthCase{"pocket_at_8_3007", pocketed, 8.3007 + E, "playBallInPocket2"},
                    StrengthCase{"pocket_40", pocketed, 40, "playBallInPocket2"},
                    StrengthCase{"cue_0", cue, 0, "playCueBallShotWeak1"},
                    StrengthCase{"cue_below_10_2915", cue, 10.2915 - E, "playCueBallShotWeak1"},
                    StrengthCase{"cue_at_10_2915", cue, 10.2915 + E, "playCueBallShotWeak2"},
                    StrengthCase{"cue_at_31_9892", cue, 31.9892 - E, "playCueBallShotWeak2"},
                    StrengthCase{"cue_above_31_9892", cue, 31.9892 + E, "playCueBallShotStrong"},
                    StrengthCase{"cue_40", cue, 40, "playCueBallShotStrong"},
                    StrengthCase{"cue_infinite", cue, INFINITY, "playCueBallShotStrong"},
                    StrengthCase{"cue_nan_weakest", cue, NAN, "playCueBallShotWeak1"}),
    [](const testing::TestParamInfo<StrengthCase>& i) { return std::string(i.param.label); });

TEST(GameSoundsController, TheProcessedStrengthRisesFastAndLevelsOffAtThreeQuarters) {
    EXPECT_DOUBLE_EQ(GameSoundsController::processedStrength(0), 0);
    EXPECT_DOUBLE_EQ(GameSoundsController::processedStrength(20), 0.5);
    EXPECT_DOUBLE_EQ(GameSoundsController::processedStrength(40), 0.75);
    // The curve is capped from 40 on: ten times the strength gives the same 0.75, which is why a
    // ball collision of 1000 stays at level 4.
    EXPECT_DOUBLE_EQ(GameSoundsController::processedStrength(400), 0.75);
    // Concave: the first half of the range gives two thirds of the rise.
    EXPECT_GT(GameSoundsController::processedStrength(20), 0.75 / 2);
}

// At most one ball-ball and one ball-cushion sound a frame, the first one
// heard; pocket, cue and turn sounds are never held back.
TEST(GameSoundsController, OneCollisionOfEachKindAFrame) {
    Rig r;
    r.sounds.playBallCollision(5);   // level 1
    r.sounds.playBallCollision(40);  // stronger, but second in the frame
    r.sounds.playBallCollisionCushion(40);
    // The order of arrival decides, not the strength: here the strong cushion hit came first and
    // the weak one is dropped, the reverse of the two ball hits above.
    r.sounds.playBallCollisionCushion(0);
    for (int i = 0; i < 3; ++i) r.sounds.playBallInPocket(40);
    r.sounds.playCueBallShot(40);
    r.sounds.playCueBallShot(0);
    r.sounds.playYourTurn();
    r.sounds.playFaul();
    EXPECT_EQ(r.calls->calls,
              (std::vector<std::string>{"playBallCollision1", "playBallCollisionCushion4", "playBallInPocket2",
                                        "playBallInPocket2", "playBallInPocket2", "playCueBallShotStrong",
                                        "playCueBallShotWeak1", "playYourTurn", "playFaul"}));
    // Clearing the recorder does not free the slots; it takes the frame after it to let a
    // collision through again.
    r.calls->calls.clear();
    r.frame();
    r.sounds.playBallCollision(40);
    r.sounds.playBallCollision(40);
    r.frame();
    r.frame();  // a frame without contacts lets nothing through on its own
    r.sounds.playBallCollisionCushion(0);
    r.sounds.playBallCollision(0);  // silent, yet it takes the frame's ball-ball slot
    r.sounds.playBallCollision(40);
    // The one ball call dates from the first new frame. The last request at 40 is lost, because
    // the silent one at 0 came before it.
    EXPECT_EQ(r.calls->calls, (std::vector<std::string>{"playBallCollision4", "playBallCollisionCushion1"}));
}

TEST(GameSoundsController, ItLeavesItsFrameClockWhenItEnds) {
    platform::FrameClock clock;
    {
        GameSoundsController s(std::make_shared<NativeSoundsController>(std::make_shared<RecordingCalls>()), clock);
        EXPECT_EQ(clock.size(), 1u);
    }
    // The controller is gone by now, so a hook left behind would be called here on a destroyed
    // object.
    clock.advanceTime(1.0 / 60);
    EXPECT_EQ(clock.size(), 0u);
}

TEST(GlobalSoundsController, MutingSilencesAllButTheClockStop) {
    Rig r;
    // Started before muting, so there is a running clock sound for the stop below to act on.
    r.sounds.playTimerEnd();
    r.sounds.setMuted(true);
    EXPECT_TRUE(r.sounds.isMuted());
    // The flag has to reach the shared sound manager too, not just this controller.
    EXPECT_TRUE(r.sounds.soundManager()->isMuted());
    r.sounds.playTimerEnd();  // the clock is not started while muted
    r.sounds.playBallCollision();
    r.sounds.playBallInPocket();
    r.sounds.playCueBallShot();
    r.sounds.playButtonClick();
    r.sounds.playWin();
    r.sounds.playChatRecieved();
    r.sounds.stopTimerEnd();  // but the clock started before muting is stopped
    // Turning the sound back on plays the sound-on sound once, after the flag is cleared.
    r.sounds.setMuted(false);
    r.sounds.playSoundOn();
    // Of all the requests above these three get through: the start before muting, the stop during
    // it, and the sound after it.
    EXPECT_EQ(r.calls->calls, (std::vector<std::string>{"playTimerEnd", "stopTimerEnd", "playSoundOn"}));
    r.sounds.purge();  // the purge keeps the flag and the frame registration
    EXPECT_FALSE(r.sounds.isMuted());
    EXPECT_EQ(r.calls->calls.back(), "unloadSounds");
    EXPECT_EQ(r.clock.size(), 1u);
}

TEST(GlobalSoundsController, EveryApplicationSoundHasItsCall) {
    Rig r;
    auto& s = r.sounds;
    s.playButtonClick();
    s.playSoundOn();
    s.playSuccessfulPurchase();
    s.playWin();
    s.playLose();
    s.playBoxDrop();
    s.playBoxShake();
    s.playCoverOpen();
    s.playShardsWin();
    s.playGoldWin();
    s.playLevelUp();
    s.playOpponentFound();
    s.playChallenge();
    s.playChatRecieved();
    s.playAchievement();
    // The names are compared letter by letter, and chatRecieved is the one without the play
    // prefix.
    EXPECT_EQ(r.calls->calls,
              (std::vector<std::string>{"playButtonClick", "playSoundOn", "playSuccessfulPurchase", "playWin",
                                        "playLose", "playBoxDrop", "playBoxShake", "playCoverOpen", "playShardsWin",
                                        "playGoldWin", "playLevelUp", "playOpponentFound", "playChallenge",
                                        "chatRecieved", "playAchievement"}));
    // The recorder takes any string, so a misspelt name would pass unnoticed; resolving it proves
    // the native side knows the call.
    for (const auto& c : r.calls->calls) EXPECT_TRUE(NativeSoundCalls::resolve(c)) << c;
}

// The real player with no audio device: the application's sounds start,
// log the failure once, load nothing and play nothing, and nothing throws.
TEST(GlobalSoundsController, WithoutAnAudioDeviceTheGameRunsSilentAndLogsOnce) {
    // The player is shared by the whole process. Shutting it down makes the next controller start
    // it again and meet the driver name set below.
    platform::NativeSounds::shutdown();
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // Copied at once because setenv may overwrite the text that getenv points to. The pointer
    // itself still tells later whether the variable was set.
    const std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::vector<std::string> lines;
    // The sink holds a reference to lines, so it must be taken out again before the test returns.
    Log::setSink([&](const std::string& l) { lines.push_back(l); });
    {
        platform::FrameClock clock;
        GlobalSoundsController sounds(std::make_shared<NativeSoundsController>(), clock);
        EXPECT_FALSE(sounds.soundManager()->available());
        sounds.loadSounds(SoundsUtils::all());
        // Several frames of requests, so that a failure logged for each sound or each frame would
        // give more than one line.
        for (int f = 0; f < 3; ++f) {
            sounds.playBallCollision(30);
            sounds.playBallCollisionCushion(30);
            sounds.playBallInPocket(30);
            sounds.playCueBallShot(30);
            sounds.playTimerEnd();
            sounds.stopTimerEnd();
            sounds.playWin();
            clock.advanceTime(1.0 / 60);
        }
        sounds.purge();
    }
    // Removed only after the controller is destroyed, so anything logged by the purge or the
    // destructor is counted as well.
    Log::setSink(nullptr);
    EXPECT_EQ(platform::NativeSounds::loadedCount(), 0u);
    // An assertion that stops the test, because the next check reads the first line.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Sounds are off"), std::string::npos) << lines[0];
    // Shut down again so that the next user starts the player with the restored driver setting.
    platform::NativeSounds::shutdown();
    if (before) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
}

// The packaged sounds through the whole chain: loaded from the build's
// folder, the clock looped by its call and stopped by its stop call.
TEST(GlobalSoundsController, TheClockCallLoopsThePackagedClockUntilStopped) {
    // The final 0 keeps a driver that is already set; otherwise SDL's dummy driver runs the player
    // without a device.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    platform::FrameClock clock;
    GlobalSoundsController sounds(std::make_shared<NativeSoundsController>(), clock);
    // Nothing below can hold without a working player, so the test stops here and shows the
    // player's own reason.
    ASSERT_TRUE(sounds.soundManager()->available()) << platform::NativeSounds::failure();
    sounds.loadSounds(SoundsUtils::all());
    EXPECT_EQ(platform::NativeSounds::loadedCount(), 23u);
    sounds.playTimerEnd();
    EXPECT_TRUE(platform::NativeSounds::isLooping(SoundsUtils::CLOCK.name));
    sounds.playBallInPocket(40);
    // The pocket sound plays beside the looping clock, so one sound does not cut off the other.
    EXPECT_EQ(platform::NativeSounds::playingCount(SoundsUtils::POCKET.name), 1);
    sounds.stopTimerEnd();
    EXPECT_FALSE(platform::NativeSounds::isLooping(SoundsUtils::CLOCK.name));
    // Purging unloads the packaged sounds, which brings the shared count back to zero before the
    // player is shut down.
    sounds.purge();
    EXPECT_EQ(platform::NativeSounds::loadedCount(), 0u);
    platform::NativeSounds::shutdown();
}
