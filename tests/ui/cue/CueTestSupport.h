/*
 * Prepares an application for tests that draw cues: it swaps in a sound controller that counts
 * calls, loads the packaged pictures by stepping the clock, and fills the catalogue with three
 * cues. Everything after the base set-up goes through the application instance, so that step has
 * to come first. The catalogue's numbers are repeated as expected values in the cue card and
 * post-match tests, so changing one means changing those as well.
 */
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "App.h"
#include "data/model/CueDataModel.h"
#include "data/user/UserDataContext.h"
#include "engine/assets/AdvancedAssetManager.h"
#include "global/Config.h"
#include "platform/anim/FrameClock.h"
#include "platform/runtime/AppFolders.h"
#include "ui/UiFixture.h"

// Counts every sound played, by the name of its call.
struct NamedSounds : GlobalSoundsController {
    struct Calls : INativeSoundCalls {
        std::map<std::string, int> counts;
        void init() override {}
        void loadSound(const std::string&, const std::filesystem::path&) override {}
        void call(const std::string& name) override { ++counts[name]; }
        void unloadSounds() override {}
    };
    // The counter is created here once and handed to the private constructor, so the base's
    // controller and the calls member share one object.
    NamedSounds() : NamedSounds(std::make_shared<Calls>()) {}
    int count(const std::string& name) const {
        // A lookup with find keeps this method const and reports 0 for a sound that was not
        // played, without adding an entry.
        auto it = calls->counts.find(name);
        return it == calls->counts.end() ? 0 : it->second;
    }
    std::shared_ptr<Calls> calls;

private:
    // The base is initialised before the member, so the pointer is copied into the controller and
    // is still valid when calls takes it.
    explicit NamedSounds(std::shared_ptr<Calls> c)
        : GlobalSoundsController(std::make_shared<NativeSoundsController>(c)), calls(c) {}
};

// The toolkit's managers on a 1280 x 720 stage with the packaged pictures the
// cue cards and the post-match views draw, and a small cue catalogue.
class PicturesTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        named = std::make_shared<NamedSounds>();
        // The application holds the base type, while named keeps the full type so that tests can
        // ask for counts.
        App::_I_().sounds = named;
        loadPictures();
        addCue(1, "Rookie", 3, 4, 2, 1, 0);
        // The numbers after the name are force, aim, spin, time and charge, then the shards needed
        // and the level required. Aim 10 fills its bar, spin 0 empties it, and time 12 lies above
        // the maximum.
        addCue(7, "Falcon", 5, 10, 0, 12, 8, 20, 3);
        addCue(9, "Viper", 6, 6, 6, 6, 10, 30, 5);
    }
    void loadPictures(bool farsi = false) {
        platform::AppFolders::setPackagedDir(POCKETLINE_PACKAGED_DIR);
        auto& assets = *App::_I_().assets;
        assets.enqueue(std::vector<std::string>{"assets-preload", "assets/ui", "assets/cues", "assets/pprofile",
                                                "assets/boxes", "assets/currency", "assets/tournaments",
                                                farsi ? "assets-farsi" : "assets-en"});
        bool loaded = false;
        assets.loadQueue([&](double r) { loaded = r >= 1; });
        // Loading advances with the frame clock, so it is stepped by hand. The limit of 2000
        // steps, about 33 s of clock time, turns a load that does not finish into a failure
        // instead of an endless loop.
        for (int i = 0; i < 2000 && !loaded; ++i) platform::FrameClock::main().advanceTime(1.0 / 60);
        ASSERT_TRUE(loaded);
    }
    static void addCue(std::uint32_t id, const std::string& name, std::uint32_t force, std::uint32_t aim,
                       std::uint32_t spin, std::uint32_t time, std::uint32_t charge, std::int32_t shardsNeeded = 0,
                       std::int32_t levelRequired = 0) {
        CueDataModel c;
        c.id = id;
        c.name = name;
        c.force = force, c.aim = aim, c.spin = spin, c.time = time;
        c.charge = charge;
        c.shardsNeeded = shardsNeeded;
        c.levelRequired = levelRequired;
        App::_I_().config->standCues.push_back(std::make_shared<const CueDataModel>(c));
    }
    // Returns a copy, so a test may alter the id without touching the catalogue. The lookup is
    // dereferenced unchecked, so the id must be one that was added.
    static CueDataModel cueOf(std::uint32_t id) { return *App::_I_().config->getCueById(id); }
    // A reference to the live user data: writing a charge or a level here is how tests set up the
    // player before showing a view.
    static UserDataModel& me() { return *App::_I_().user->userData(); }
    static platform::TexturePtr picture(const std::string& name) { return App::_I_().assets->getTexture(name); }
    std::shared_ptr<NamedSounds> named;
    // Where an object's bounds lie on the stage.
    platform::Rectangle onStage(platform::DisplayObject& o) { return o.getBounds(stage.get()); }
};
