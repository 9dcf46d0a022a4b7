/*
 * Registers demo steps that open the gold shop in a fixed state: plain, with a discount applied,
 * with a code refused, and with a purchase pending. openGoldShop prepares the packs and the
 * stand-alone store before it opens the screen. The discount steps queue the server's answer first
 * and only then type a code and apply it, so the check finds its answer ready.
 */
#include "ui/shop/gold/GoldShopDemo.h"

#include <memory>
#include <string>
#include <vector>

#include "App.h"
#include "global/Config.h"
#include "platform/anim/FrameClock.h"
#include "ui/screen/ScreenController.h"
#include "ui/shop/ShopDemo.h"
#include "ui/shop/gold/GoldShopScreen.h"

namespace {
// The demo's store: a purchase stays open until the player gives up; no
// page is opened and nothing leaves the process.
class DemoStore : public platform::IBillingService {
public:
    bool purchase(const std::string&, std::int64_t, const std::string&, Callback done) override {
        // One purchase at a time: a second is refused with false, and its callback is dropped
        // without being called.
        if (open_) return false;
        open_ = true;
        done_ = std::move(done);
        return true;
    }
    void cancel() override {
        if (!open_) return;
        open_ = false;
        // The result is delivered through the frame clock and not from inside cancel. The callback
        // moves into the delayed call, so it needs nothing from the store by then and a new
        // purchase can already be open.
        platform::FrameClock::main().delayCall(
            [done = std::move(done_)] {
                if (done) done(platform::BillingResult{platform::BillingState::Cancelled, {}, {}});
            },
            0);
        // A moved-from std::function has an unspecified value, so it is emptied explicitly.
        done_ = nullptr;
    }
    bool isOpen() const override { return open_; }

private:
    bool open_ = false;
    Callback done_;
};

std::shared_ptr<GoldShopScreen> openGoldShop() {
    App& app = App::_I_();
    if (app.config) {
        struct Pack {
            std::int32_t id, price;
            double profit;
        };
        const Pack packs[] = {{1, 5000, 500},   {2, 10000, 1200},  {3, 19000, 2500},
                              {4, 45000, 6500}, {5, 90000, 14000}, {6, 175000, 30000}};
        // Replaces the packs in the app's shared configuration, so they stay in place after the
        // step. Clearing first keeps repeated steps from piling up duplicates.
        app.config->goldPacks.clear();
        for (const auto& p : packs) {
            GoldDataModel m;
            m.id = p.id;
            m.price = p.price;
            m.profit = p.profit;
            app.config->goldPacks.push_back(std::make_shared<const GoldDataModel>(m));
        }
    }
    // Installed before the screen opens, so that the shop has the demo store from the start.
    GoldShopScreen::setBilling(std::make_shared<DemoStore>());
    auto screens = ScreenController::instance();
    if (!screens) return nullptr;
    screens->open<GoldShopScreen>();
    // Gives null if the current screen is not a gold shop, for example if the opening did not take
    // effect; the steps that go on to use the shop test for this.
    return std::dynamic_pointer_cast<GoldShopScreen>(screens->getCurrentScreen());
}

// Types into the inner input and then applies the code directly, without pressing OK. The code is
// read back from the panel, so what is checked is what the field really holds.
void typeAndCheck(GoldShopScreen& shop, const std::string& code) {
    shop.panel()->input()->input()->typeText(code);
    shop.applyDiscount(shop.panel()->code());
}
} // namespace

void registerGoldShopDemoSteps() {
    ShopDemo::addStep("gold", [](ShopDemo&) { openGoldShop(); });
    ShopDemo::addStep("gold-discount", [](ShopDemo& demo) {
        demo.answer("/checkDiscountCode", {{"amt", 15}});
        if (auto shop = openGoldShop()) typeAndCheck(*shop, "WELCOME15");
    });
    ShopDemo::addStep("gold-rejected", [](ShopDemo& demo) {
        // 69 is CODE_EXPIRED in DiscountErrorCodes, one of the refusals of the code itself.
        demo.answerErrors("/checkDiscountCode", {69});
        if (auto shop = openGoldShop()) typeAndCheck(*shop, "SUMMER2025");
    });
    ShopDemo::addStep("gold-waiting", [](ShopDemo&) {
        // DemoStore reports nothing until cancel is called, so a purchase that reaches it stays
        // pending on the screen.
        if (auto shop = openGoldShop()) shop->buy(3);
    });
}
