#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "data/model/PublicUserDataModel.h"
#include "platform/display/Container.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "ui/IClickSound.h"
#include "ui/badges/LevelComponent.h"
#include "ui/component/MyLabel.h"
#include "ui/component/MyTextureButton.h"
#include "ui/profile/XPbar.h"

class EditTextPopup;

// The block that shows a player: avatar, name, level star and experience
// bar. Read-only it is the main menu's profile panel and the head of the
// public profile; a touch anywhere on it reaches its owner. Editable it
// heads the own profile popup: the avatar leads to the avatar shop and the
// name to the username change.
class PrivatePlayerProfileUI : public platform::Container, public IClickSound {
public:
    static constexpr float WIDTH = 447, HEIGHT = 113;
    static constexpr float AVATAR_SIZE = 108;
    static constexpr float NAME_WIDTH = 340, NAME_WIDTH_EDITABLE = 305;
    // Between the avatar and the name.
    static constexpr float NAME_GAP = 8;
    // Where the star stands over the bar's leading end.
    static constexpr float BAR_UNDER_STAR = 12;

    explicit PrivatePlayerProfileUI(bool editable);
    ~PrivatePlayerProfileUI() override;
    static std::shared_ptr<PrivatePlayerProfileUI> create(bool editable) {
        return std::make_shared<PrivatePlayerProfileUI>(editable);
    }

    // Shows a player: avatar, name, level and experience; lays out again.
    void updateData(const PublicUserDataModel& user);
    void updateOrientation();
    void xpBarVisibility(bool visible);
    void priceForUsernameChange(std::int32_t price) { price_ = price; }
    std::int32_t usernamePrice() const { return price_; }

    void clickSoundReference(std::function<void()> sound) override { sound_ = std::move(sound); }
    void enableClickSound(bool enable) override { clickSound_ = enable; }

    // The fixed size, in the parent's units (the main menu shows the block scaled).
    float width() override;
    float height() override;
    void dispose() override;

    // The avatar shop as the program opens it; answers whether it opened.
    // Empty until the shop exists (the press is then only logged).
    static std::function<bool()>& avatarShopOpener();

    // The avatar's and the name's presses in editable mode.
    void onAvatarPressed();
    void onNamePressed();

    bool editable() const { return editable_; }
    bool disposed() const { return disposed_; }
    const std::shared_ptr<platform::Container>& overlay() const { return overlay_; }
    const std::shared_ptr<platform::Image>& avatar() const { return avatar_; }
    const MyLabelPtr& nameLabel() const { return name_; }
    const std::shared_ptr<LevelComponent>& level() const { return level_; }
    const XPbarPtr& xpBar() const { return xpBar_; }
    const MyTextureButtonPtr& avatarEditButton() const { return avatarEdit_; }
    const MyTextureButtonPtr& nameEditButton() const { return nameEdit_; }
    const std::shared_ptr<platform::Quad>& hitArea() const { return hitArea_; }
    const std::shared_ptr<EditTextPopup> usernamePopup() const { return usernamePopup_.lock(); }

private:
    void layout();
    bool editable_;
    bool disposed_ = false;
    bool clickSound_ = false;
    bool avatarShopOpened_ = false;
    std::int32_t price_ = 0;
    std::function<void()> sound_;
    std::shared_ptr<platform::Quad> hitArea_;
    std::shared_ptr<platform::Image> avatar_;
    MyLabelPtr name_;
    std::shared_ptr<LevelComponent> level_;
    XPbarPtr xpBar_;
    MyTextureButtonPtr avatarEdit_, nameEdit_;
    std::shared_ptr<platform::Container> overlay_;
    std::weak_ptr<EditTextPopup> usernamePopup_;
    platform::ListenerHandle blockTouch_ = 0, avatarTouch_ = 0, nameTouch_ = 0;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
using PrivatePlayerProfileUIPtr = std::shared_ptr<PrivatePlayerProfileUI>;
