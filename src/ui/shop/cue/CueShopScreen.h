#pragma once
#include <memory>
#include <string>

#include "data/model/UserCueDataModel.h"
#include "ui/component/MySkinnedButton.h"
#include "ui/component/MyTextureButton.h"
#include "ui/shop/ShopScreen.h"
#include "ui/shop/cue/ICuesDeals.h"

namespace platform {
class List;
}

// The cue shop: every cue of the catalogue in two tabs, STANDARD and
// PREMIUM, each a list of rows whose button starts one deal: buy a premium
// cue for gold (after a confirmation, with the purchase sound), recharge a
// depleted cue for energy, equip an owned cue. What the rows show comes only
// from the screen's own cue record, filled by "/getUserCues" once when the
// screen is built and merged from every deal's answer, and the player's
// current cue. Kept in history; coming back redraws every row.
class CueShopScreen : public ShopScreen, public ICuesDeals {
public:
    static constexpr float LIST_HEIGHT = 550;
    static constexpr float LIST_GAP = 13;
    static constexpr float TAB_HEIGHT = 50, TAB_INSET = 25;
    static constexpr unsigned ACTIVE_TAB_TINT = 0xF8CC00;
    // Between the top bar, the tabs and the list.
    static constexpr float SPACING = 8;

    CueShopScreen();

    void initialize() override;
    void onStageResize(const platform::Event* resize = nullptr) override;
    void updateData() override;
    void dispose() override;

    void buy(int id, SuccessCallback successCallback) override;
    void recharge(int id, SuccessCallback successCallback) override;
    void equip(int id, SuccessCallback successCallback) override;

    // Presses the tab of that list (nothing when it is already shown).
    void showTab(bool premium);
    bool premiumShown() const { return premiumShown_; }
    const std::shared_ptr<const UserCueDataModel> cueRecord() const { return record_; }
    const std::shared_ptr<platform::List>& standardList() const { return standardList_; }
    const std::shared_ptr<platform::List>& premiumList() const { return premiumList_; }
    const std::shared_ptr<MySkinnedButton>& standardTab() const { return standardTab_; }
    const std::shared_ptr<MySkinnedButton>& premiumTab() const { return premiumTab_; }
    const MyTextureButtonPtr& helpButton() const { return help_; }

private:
    void build();
    void layout();
    void load();
    // Sends a recharge or an equip; its answer runs the row's success callback, then the merge.
    void sendDeal(std::function<void(ShopRequest::OnData, ShopRequest::OnFail)> send,
                  SuccessCallback successCallback);
    void applyCues(const nlohmann::json& d);
    std::shared_ptr<platform::List> makeList(bool premium);
    void placeList(platform::List& list);
    void styleTab(MySkinnedButton& tab, bool active);

    bool built_ = false;
    bool premiumShown_ = false;
    std::shared_ptr<UserCueDataModel> record_ = std::make_shared<UserCueDataModel>();
    std::shared_ptr<platform::List> standardList_, premiumList_;
    std::shared_ptr<MySkinnedButton> standardTab_, premiumTab_;
    MyTextureButtonPtr help_;
    platform::ListenerHandle standardTap_ = 0, premiumTap_ = 0, helpTap_ = 0;
};
