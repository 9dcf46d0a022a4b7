#pragma once
#include <memory>
#include <vector>

#include "platform/display/Container.h"
#include "ui/component/MyTextureButton.h"
#include "ui/shop/ShopLinks.h"
#include "ui/shop/ShopScreen.h"

// The shop's hub: the top bar and six buttons, one per shop, in a flowing
// group. A press (or a tap on gold or energy) disables all six before its
// shop opens, so a second quick press opens nothing more; shown again from
// history the hub enables them again.
class MainShopScreen : public ShopScreen {
public:
    static constexpr float GROUP_W = 760, GAP = 30, GROUP_Y = 141;

    MainShopScreen();

    void initialize() override;
    void onStageResize(const platform::Event* resize = nullptr) override;
    void onResume() override;
    void dispose() override;

    // The buttons in the order they are laid out (mirrored for right to left).
    const std::vector<MyTextureButtonPtr>& buttons() const { return buttons_; }
    // The shop each laid-out button opens.
    const std::vector<ShopKind>& kinds() const { return kinds_; }
    const std::shared_ptr<platform::Container>& group() const { return group_; }
    bool buttonsEnabled() const;

protected:
    void beforeWidgetOpens() override { setButtonsEnabled(false); }

private:
    void setButtonsEnabled(bool on);
    void layoutGroup();

    std::shared_ptr<platform::Container> group_;
    std::vector<MyTextureButtonPtr> buttons_;
    std::vector<ShopKind> kinds_;
    std::vector<platform::ListenerHandle> taps_;
};
