/*
 * Draws a player's avatar, name, level star and experience bar in a block of fixed size, with
 * presses for changing avatar and name when editable. updateData puts a record into the parts and
 * then calls layout, which places them from the leading edge in either reading direction. The name
 * press opens the username popup, whose callback stores the next price and redraws from the own
 * record. The avatar press works once per block. Listeners hold a weak life_ token that dispose
 * releases, so late events do nothing.
 */
#include "ui/profile/PrivatePlayerProfileUI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "App.h"
#include "Log.h"
#include "data/user/UserDataContext.h"
#include "platform/controls/Button.h"
#include "ui/UITheme.h"
#include "ui/account/EditTextPopup.h"
#include "ui/account/UsernameChange.h"
#include "ui/component/UIImages.h"
#include "ui/popups/PopupController.h"

namespace {
std::shared_ptr<UserDataModel> ownRecord() {
    if (!App::hasInstance() || !App::_I_().user) return nullptr;
    return App::_I_().user->userData();
}
} // namespace

// One opener shared by all blocks, returned by reference so that the program can assign it.
std::function<bool()>& PrivatePlayerProfileUI::avatarShopOpener() {
    static std::function<bool()> opener;
    return opener;
}

PrivatePlayerProfileUI::PrivatePlayerProfileUI(bool editable) : editable_(editable), sound_(playButtonClick) {
    setName("PrivatePlayerProfileUI");
    // Under everything: a touch anywhere on the block reaches the block.
    hitArea_ = platform::Quad::create(WIDTH, HEIGHT, 0x000000);
    hitArea_->setAlpha(0);
    addChild(hitArea_);

    avatar_ = UIImages::image("avatar-1");
    avatar_->setName("avatar");
    addChild(avatar_);
    name_ = MyLabel::create();
    name_->setName("username");
    name_->style(UITheme::TEXT_FORMAT_30);
    // Only a name longer than the room is given a box (and cut).
    name_->setMaxWidth(editable ? NAME_WIDTH_EDITABLE : NAME_WIDTH);
    addChild(name_);
    xpBar_ = XPbar::create(0, 0);
    xpBar_->setName("xpBar");
    addChild(xpBar_);
    level_ = LevelComponent::create(0);
    level_->setName("level");
    addChild(level_);
    // The star covers the bar's leading end.
    declareOverlap(level_, xpBar_);

    std::weak_ptr<int> life = life_;
    if (editable) {
        avatarEdit_ = MyTextureButton::fromName("edit-icon");
        avatarEdit_->setName("avatarEdit");
        addChild(avatarEdit_);
        // The pencil sits in the avatar's corner.
        declareOverlap(avatarEdit_, avatar_);
        avatarEdit_->addEventListener(platform::Button::TRIGGERED, [this, life](platform::Event&) {
            if (!life.expired()) onAvatarPressed();
        });
        nameEdit_ = MyTextureButton::fromName("edit-icon");
        nameEdit_->setName("nameEdit");
        addChild(nameEdit_);
        nameEdit_->addEventListener(platform::Button::TRIGGERED, [this, life](platform::Event&) {
            if (!life.expired()) onNamePressed();
        });
        avatarTouch_ = addTouchEndListener(*avatar_, [this, life] {
            // onAvatarPressed makes the same check, but here it also keeps a spent avatar from
            // playing the click.
            if (life.expired() || avatarShopOpened_) return;
            playButtonClick();
            onAvatarPressed();
        });
        name_->enableClickSound(true);
        nameTouch_ = addTouchEndListener(*name_, [this, life] {
            if (!life.expired()) onNamePressed();
        });
    } else {
        avatar_->setTouchable(false);
        name_->setTouchable(false);
    }
    level_->setTouchable(false);
    xpBar_->setTouchable(false);

    overlay_ = platform::Container::create();
    overlay_->setName("overlay");
    overlay_->setTouchable(false);
    // The owner's marks stand over the block by design.
    overlay_->setLayoutRole(platform::LayoutRole::Over);
    addChild(overlay_);

    // Silent until enableClickSound(true); the sound itself starts as playButtonClick and can be
    // replaced or emptied through clickSoundReference.
    blockTouch_ = addTouchEndListener(*this, [this, life] {
        if (!life.expired() && clickSound_ && sound_) sound_();
    });

    // Needs all the children above, since both branches end in layout().
    if (auto own = ownRecord()) updateData(*own);
    else layout();
}

PrivatePlayerProfileUI::~PrivatePlayerProfileUI() = default;

// The nominal size times the scale, not the extent of the children: at scale 0.5 the width is
// 223.5, and a mirrored block still reports a positive one.
float PrivatePlayerProfileUI::width() { return WIDTH * std::fabs(scaleX()); }
float PrivatePlayerProfileUI::height() { return HEIGHT * std::fabs(scaleY()); }

void PrivatePlayerProfileUI::updateData(const PublicUserDataModel& user) {
    if (disposed_) return;
    avatar_->setTexture(UIImages::texture("avatar-" + std::to_string(user.avatarID)));
    // Takes the size of the new texture; layout() then scales it to the avatar's height.
    avatar_->readjustSize();
    name_->setText(user.username ? *user.username : std::string());
    level_->updateData(user.level);
    xpBar_->updateData(user.xp, user.xpMaxCrrLevel);
    layout();
}

void PrivatePlayerProfileUI::updateOrientation() {
    xpBar_->updateOrentation();
    layout();
}

void PrivatePlayerProfileUI::xpBarVisibility(bool visible) { xpBar_->setVisible(visible); }

void PrivatePlayerProfileUI::layout() {
    const auto& d = uiDirection();
    const bool ltr = d.orientation > 0;
    // x of something `lead` units from the leading edge and `w` wide.
    auto at = [&](float lead, float w) { return ltr ? lead : WIDTH - lead - w; };
    // Scales by height alone: a texture 216 high gets 108 / 216 = 0.5. No texture, or one without
    // height, keeps scale 1 and avoids a division by zero.
    const float avatarScale = avatar_->texture() && avatar_->texture()->height() > 0
                                  ? AVATAR_SIZE / static_cast<float>(avatar_->texture()->height())
                                  : 1.f;
    avatar_->setScale(avatarScale);
    // Placed after scaling, because right to left the position depends on the scaled width.
    avatar_->setPosition(at(0, avatar_->width()), 0);
    const float nameLead = AVATAR_SIZE + NAME_GAP;
    const float nameW = editable_ ? NAME_WIDTH_EDITABLE : NAME_WIDTH;
    name_->textHorizontalAlign(std::string(d.alignment));
    name_->validate();
    // The name starts 108 + 8 = 116 from the leading edge. Right to left, a name 100 wide goes to
    // 447 - 116 - 100 = 231; the cap keeps a long one within its room.
    name_->setPosition(at(nameLead, std::min(nameW, name_->width())), 8);
    const float starW = level_->star() ? level_->star()->width() : 40;
    const float starH = level_->star() ? level_->star()->height() : 40;
    const float starY = 58;
    level_->setPosition(at(nameLead, starW), starY);
    const float barLead = nameLead + BAR_UNDER_STAR;
    // The bar leads at 116 + 12 = 128 and is centred on the star: a star 40 high and a bar 20 high
    // give 58 + 10 = 68.
    xpBar_->setPosition(at(barLead, xpBar_->width()), starY + std::floor((starH - xpBar_->height()) / 2));
    if (avatarEdit_) {
        const float bw = avatarEdit_->width(), bh = avatarEdit_->height();
        // The lower trailing corner of the avatar: a pencil 30 by 30 stands 78 in and 78 down.
        avatarEdit_->setPosition(at(AVATAR_SIZE - bw, bw), AVATAR_SIZE - bh);
    }
    if (nameEdit_) {
        const float bw = nameEdit_->width(), bh = nameEdit_->height();
        // Reads the bar's position and size, so the bar must be placed first.
        nameEdit_->setPosition(at(barLead + xpBar_->width() + 4, bw), xpBar_->y() + std::floor((xpBar_->height() - bh) / 2));
    }
    hitArea_->setPosition(0, 0);
}

void PrivatePlayerProfileUI::onAvatarPressed() {
    if (!editable_ || disposed_ || avatarShopOpened_) return;
    // Avatar editing stays off for the rest of the block's life: the popup
    // that holds it closes when the main menu leaves.
    avatarShopOpened_ = true;
    avatar_->setTouchable(false);
    if (avatarEdit_) avatarEdit_->setEnabled(false);
    auto& open = avatarShopOpener();
    // An empty opener and one that answers false are both logged, and neither turns avatar editing
    // back on.
    if (!open || !open()) Log::ii("PrivatePlayerProfileUI: $$ is not built yet", "AvatarShopScreen");
}

void PrivatePlayerProfileUI::onNamePressed() {
    if (!editable_ || disposed_) return;
    // One change at a time: a second press while the popup is up does nothing.
    if (auto open = usernamePopup_.lock(); open && !open->isDisposed()) {
        auto c = PopupController::instance();
        if (c && c->isPopupInstanceDisplayed(open)) return;
    }
    auto own = ownRecord();
    const std::string shown = own && own->username ? *own->username : std::string();
    std::weak_ptr<int> life = life_;
    // The popup starts from the current name and price. Its callback may come after this block has
    // closed, hence both checks before the price is stored for the next change.
    usernamePopup_ = UsernameChange::open(shown, price_, [this, life](int nextPrice) {
        if (life.expired() || disposed_) return;
        price_ = nextPrice;
        if (auto record = ownRecord()) updateData(*record);
    });
}

void PrivatePlayerProfileUI::dispose() {
    if (disposed_) return;
    disposed_ = true;
    life_.reset();
    // The listeners go while the avatar and name are still in place, before the base class
    // disposes the container.
    if (blockTouch_) removeEventListener(blockTouch_);
    if (avatarTouch_) avatar_->removeEventListener(avatarTouch_);
    if (nameTouch_) name_->removeEventListener(nameTouch_);
    blockTouch_ = avatarTouch_ = nameTouch_ = 0;
    platform::Container::dispose();
}
