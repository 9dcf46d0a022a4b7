/*
 * Builds and updates one player's card in two variants that share a layout. The local card is
 * filled and shown complete at once. The opponent's card starts with a scrolling strip and a
 * placeholder name; setUser later supplies the record, and settle plays the closing animation. The
 * build step must come first, since the other methods use the parts it creates.
 */
#include "ui/matchmaking/PlayerView.h"

#include "platform/anim/Transitions.h"
#include "ui/UITheme.h"
#include "ui/component/UIImages.h"
#include "ui/component/UITween.h"

namespace {
constexpr float AVATAR_TOP = -36;  // the avatar stands out over the panel's top
constexpr float CUPS_TOP = 118;
constexpr float NAME_BOTTOM = 16;

std::string avatarName(std::uint32_t id) { return "avatar-" + std::to_string(id); }
} // namespace

std::shared_ptr<PlayerView> PlayerView::createLocal(const PublicUserDataModel& user) {
    auto v = std::shared_ptr<PlayerView>(new PlayerView());
    v->build(false, user.username.value_or(""));
    v->setUser(user);
    v->showCups();
    v->showLeaves();
    return v;
}

std::shared_ptr<PlayerView> PlayerView::createOpponent(const std::string& searching) {
    auto v = std::shared_ptr<PlayerView>(new PlayerView());
    v->build(true, searching);
    return v;
}

void PlayerView::build(bool opponent, const std::string& name) {
    plate_ = UIImages::plate("popup_bg", WIDTH, HEIGHT);
    addChild(plate_);
    leaves_ = UIImages::image("golden-leafs");
    leaves_->setName("leaves");
    // The pivot is the image's centre, so the scale tween in showLeaves grows the leaves from the
    // middle of the avatar, at y = -36 + 148 / 2 = 38.
    leaves_->setPivotX(leaves_->width() / 2);
    leaves_->setPivotY(leaves_->height() / 2);
    leaves_->setPosition(WIDTH / 2, AVATAR_TOP + ScrollingImgContainer::AVATAR_HEIGHT / 2);
    leaves_->setVisible(false);
    addChild(leaves_);

    holder_ = platform::Container::create();
    holder_->setName("avatarHolder");
    holderY_ = AVATAR_TOP;
    // The opponent's holder starts 11 above its place, at -47, and settle lowers it to -36.
    holder_->setPosition((WIDTH - ScrollingImgContainer::WIDTH) / 2, opponent ? holderY_ - HOLDER_DROP : holderY_);
    addChild(holder_);
    if (opponent) {
        // A card has either the scroller or the plain avatar image, which is why setUser tests
        // both pointers.
        scroller_ = ScrollingImgContainer::create(UIImages::texture("avatar-blurred"), UIImages::texture("avatar-1"));
        holder_->addChild(scroller_);
    } else {
        avatar_ = UIImages::image("avatar-1");
        avatar_->setSize(ScrollingImgContainer::WIDTH, ScrollingImgContainer::AVATAR_HEIGHT);
        holder_->addChild(avatar_);
    }

    cups_ = SmallCupsComponent::create();
    cups_->setName("cups");
    cups_->setPosition((WIDTH - cups_->width()) / 2, CUPS_TOP);
    addChild(cups_);

    name_ = MyLabel::create(name);
    name_->setName("name");
    name_->style(UITheme::TEXT_FORMAT_30);
    addChild(name_);
    // The avatar stands out over the panel's top, framed by the leaves.
    declareOverlap(holder_, plate_);
    declareOverlap(leaves_, plate_);
    declareOverlap(leaves_, holder_);
    layoutName();
}

void PlayerView::setUser(const PublicUserDataModel& user) {
    const auto tex = UIImages::texture(avatarName(user.avatarID));
    if (scroller_) scroller_->setAvatar(tex);
    if (avatar_) avatar_->setTexture(tex);
    setPlayerName(user.username.value_or(""));
    cups_->updateData(std::to_string(user.cups));
}

void PlayerView::setPlayerName(const std::string& name) {
    name_->setText(name);
    layoutName();
}

// Must follow each text change, because the position depends on the measured size. Validation
// comes before the size is read. A label 100 wide and 30 high lands at x = (324 - 100) / 2 = 112
// and y = 237 - 16 - 30 = 191.
void PlayerView::layoutName() {
    name_->setMaxWidth(WIDTH - 20);
    name_->validate();
    name_->setPosition((WIDTH - name_->width()) / 2, HEIGHT - NAME_BOTTOM - name_->height());
}

void PlayerView::showCups() { cups_->setCupsTFVisible(); }

void PlayerView::showLeaves() {
    leaves_->setVisible(true);
    // Restarts from 0.4 on each call, and the ease-out-back curve overshoots full size briefly
    // before coming to rest.
    leaves_->setScale(0.4f);
    UITween::to(leaves_, 0.2, platform::Transitions::EASE_OUT_BACK, UITween::Prop::Scale, 1);
}

void PlayerView::settle() {
    UITween::to(holder_, 0.2, platform::Transitions::LINEAR, UITween::Prop::Y, holderY_);
    showLeaves();
    setPlayerName(name_->text());
    showCups();
}

void PlayerView::dispose() {
    // Tweens are found by the object's address, so they are removed while holder_ and leaves_
    // still exist.
    platform::FrameClock::main().removeTweens(holder_.get());
    platform::FrameClock::main().removeTweens(leaves_.get());
    Container::dispose();
}
