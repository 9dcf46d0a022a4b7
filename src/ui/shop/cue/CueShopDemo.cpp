/*
 * Puts sample cue data in place and opens the cue shop on it, one demo step for each view. Each
 * step goes through openCueShop, which fills the catalogue and prepares the answer about the
 * player's cues before it opens the screen: the lists copy the catalogue entries when they are
 * built, so a later fill would not reach them. Steps for another tab or the help then act on the
 * screen it returns.
 */
#include "ui/shop/cue/CueShopDemo.h"

#include <string>

#include "App.h"
#include "data/model/CueDataModel.h"
#include "global/Config.h"
#include "lang/LanguageManager.h"
#include "platform/controls/Button.h"
#include "ui/screen/ScreenController.h"
#include "ui/shop/ShopDemo.h"
#include "ui/shop/cue/CueShopScreen.h"

namespace {
// Filled by position, so the order of the fields matters: Falcon's 5, 6, 3, 2, 8 are force, aim,
// spin, time and charge, and its 4, 3, 10, 0 are recharge cost, level, shards and price.
struct DemoCue {
    std::uint32_t id;
    const char* en;
    const char* fa;
    std::uint32_t force, aim, spin, time, charge;
    std::int32_t rechargeCost, level, shards, price;
};

// A small catalogue: every state of both kinds of row appears once.
void fillCatalogue() {
    auto& cfg = *App::_I_().config;
    const bool rtl = App::_I_().languages->isRtlOrientation();
    auto make = [rtl](const DemoCue& d) {
        CueDataModel c;
        c.id = d.id;
        c.name = rtl ? d.fa : d.en;
        c.force = d.force, c.aim = d.aim, c.spin = d.spin, c.time = d.time;
        c.charge = d.charge;
        c.rechargeCost = d.rechargeCost;
        c.levelRequired = d.level;
        c.shardsNeeded = d.shards;
        c.price = d.price;
        return std::make_shared<const CueDataModel>(c);
    };
    // Every step fills the catalogue again; without the clearing, a second step would list each
    // cue twice.
    cfg.standCues.clear();
    cfg.premCues.clear();
    for (const DemoCue& d : {DemoCue{1, "Rookie", "تازه‌کار", 3, 3, 2, 1, 0, 0, 0, 0, 0},
                             DemoCue{2, "Falcon", "شاهین", 5, 6, 3, 2, 8, 4, 3, 10, 0},
                             DemoCue{3, "Viper", "افعی", 6, 5, 5, 3, 10, 6, 5, 15, 0},
                             DemoCue{4, "Tempest", "توفان", 7, 6, 6, 3, 12, 8, 8, 20, 0},
                             DemoCue{5, "Glacier", "یخچال", 7, 8, 6, 4, 12, 9, 12, 25, 0},
                             DemoCue{6, "Monarch", "پادشاه", 8, 8, 7, 5, 14, 10, 16, 30, 0}})
        cfg.standCues.push_back(make(d));
    for (const DemoCue& d : {DemoCue{1001, "Comet", "دنباله‌دار", 8, 7, 9, 4, 10, 15, 0, 0, 250},
                             DemoCue{1002, "Storm", "طوفان", 9, 8, 8, 5, 12, 18, 0, 0, 400},
                             DemoCue{1003, "Phoenix", "ققنوس", 9, 9, 9, 6, 14, 20, 0, 0, 650},
                             DemoCue{1004, "Eclipse", "کسوف", 10, 10, 9, 7, 16, 25, 0, 0, 900}})
        cfg.premCues.push_back(make(d));
}

std::shared_ptr<CueShopScreen> openCueShop(ShopDemo& demo) {
    fillCatalogue();
    // Cue 1 in use; 2 depleted; 3 ready; 4 on its way by shards; 5 and 6 not started.
    demo.answer("/getUserCues", {{"cc", 1},
                                 {"c",
                                  {{{"cid", 1}, {"cc", 1}},
                                   {{"cid", 2}, {"cc", 0}},
                                   {{"cid", 3}, {"cc", 7}},
                                   {{"cid", 1002}, {"cc", 5}},
                                   {{"cid", 1003}, {"cc", 0}}}},
                                 {"csh", {{{"cid", 4}, {"s", 3}}}}});
    auto screens = ScreenController::instance();
    if (!screens) return nullptr;
    screens->open<CueShopScreen>();
    // Null when the current screen is of another kind, so callers test the result before they use
    // it.
    return std::dynamic_pointer_cast<CueShopScreen>(screens->getCurrentScreen());
}
} // namespace

void registerCueShopDemoSteps() {
    ShopDemo::addStep("cues", [](ShopDemo& demo) { openCueShop(demo); });
    ShopDemo::addStep("cues-premium", [](ShopDemo& demo) {
        if (auto s = openCueShop(demo)) s->showTab(true);
    });
    ShopDemo::addStep("cues-help", [](ShopDemo& demo) {
        // The event reaches the same listener as a real press, so the step takes the normal way to
        // the popup.
        if (auto s = openCueShop(demo)) s->helpButton()->dispatchEventWith(platform::Button::TRIGGERED);
    });
}
