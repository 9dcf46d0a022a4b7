/*
 * Shared setup for the cue shop tests: it loads the shop art, gives the cue catalogue known
 * recharge costs and prices, and records deals in place of running them. The fixture builds on
 * PicturesTest, so that setup has to run first, then the shop assets load, and then the shared App
 * config is rewritten. A started deal stays open in the recorder with its success callback until a
 * test calls it.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/cue/CueTestSupport.h"
#include "ui/shop/cue/ICuesDeals.h"

// Records the deals the rows start; the test decides when one succeeds.
struct RecordingDeals : ICuesDeals {
    struct Call {
        std::string kind;
        int id;
        SuccessCallback success;
    };
    std::vector<Call> calls;
    void buy(int id, SuccessCallback s) override { calls.push_back({"buy", id, std::move(s)}); }
    void recharge(int id, SuccessCallback s) override { calls.push_back({"recharge", id, std::move(s)}); }
    void equip(int id, SuccessCallback s) override { calls.push_back({"equip", id, std::move(s)}); }
    // Gives kind and id of the newest deal, such as "recharge 7", or an empty string before the
    // first one.
    std::string last() const { return calls.empty() ? "" : calls.back().kind + " " + std::to_string(calls.back().id); }
};

// The cue pictures with the shop's own, a standard cue catalogue (cue 1,
// 7 and 9 of PicturesTest, with their recharge costs) and two premium cues.
class CueShopTest : public PicturesTest {
protected:
    void SetUp() override {
        PicturesTest::SetUp();
        loadShop();
        auto& cfg = *App::_I_().config;
        for (auto& c : cfg.standCues) {
            // The catalogue points to const models, so an entry is swapped for an altered copy;
            // cue 7 gets the recharge cost 21.
            auto copy = *c;
            copy.rechargeCost = static_cast<std::int32_t>(copy.id) * 3;
            c = std::make_shared<const CueDataModel>(copy);
        }
        addPremium(1001, "Comet", 250, 10);
        addPremium(1002, "Storm", 400, 12);
    }
    void loadShop(bool farsi = false) {
        auto& assets = *App::_I_().assets;
        assets.enqueue(std::vector<std::string>{"assets/shop", "assets/ui", farsi ? "assets-farsi" : "assets-en"});
        bool loaded = false;
        assets.loadQueue([&](double r) { loaded = r >= 1; });
        // Loading moves on with the frame clock. The cap of 2000 frames, about 33 simulated
        // seconds, turns a stuck load into a failed assertion instead of a hang.
        for (int i = 0; i < 2000 && !loaded; ++i) platform::FrameClock::main().advanceTime(1.0 / 60);
        ASSERT_TRUE(loaded);
    }
    void useFarsi() {
        setFarsi();
        loadPictures(true);
        loadShop(true);
    }
    static void addPremium(std::uint32_t id, const std::string& name, std::int32_t price, std::uint32_t charge) {
        CueDataModel c;
        c.id = id;
        c.name = name;
        c.force = 8, c.aim = 7, c.spin = 9, c.time = 4;
        c.charge = charge;
        c.price = price;
        c.rechargeCost = 15;
        App::_I_().config->premCues.push_back(std::make_shared<const CueDataModel>(c));
    }
    std::shared_ptr<RecordingDeals> deals = std::make_shared<RecordingDeals>();
};
