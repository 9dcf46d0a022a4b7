/*
 * Shows one player as a row and turns touches into callbacks that carry the player's id. The
 * constructor builds the parts once, and updateData() refills them for a player, picks the buttons
 * by friendship status and calls layout() to place them for the language direction. A button press
 * passes through pressed(), which locks both buttons until the owner reports that it is done. Taps
 * on the rest of the row are judged in onAreaTouch() by how far the finger moved. dispose() cuts
 * off the callbacks and any report still to come.
 */
#include "ui/friends/FriendsClubItemLayout.h"

#include <cmath>

#include "App.h"
#include "data/user/FriendshipStatus.h"
#include "platform/controls/Button.h"
#include "platform/display/TouchEvent.h"
#include "ui/UITheme.h"
#include "ui/component/ButtonLook.h"
#include "ui/component/UIImages.h"

namespace {
void setOn(const MyTextureButtonPtr& b, bool on) { setButtonOn(*b, on); }
constexpr float EDGE = 20, GAP = 20, AVATAR_X = 20, NAME_X = 100, NAME_W = 325, AVATAR_SCALE = 0.6f;
constexpr float CUPS_SCALE = 1.316f, BUTTONS_ROOM = 180;
}

FriendsClubItemLayout::FriendsClubItemLayout(ButtonCallback right, ButtonCallback left, ProfileCallback openProfile)
    : rightCallback_(std::move(right)), leftCallback_(std::move(left)), profileCallback_(std::move(openProfile)) {
    setName("FriendsClubItemLayout");
    bg_ = UIImages::plate("popup_bg", WIDTH, HEIGHT);
    bg_->setName("popup_bg");
    bg_->setLayoutRole(platform::LayoutRole::Backdrop);
    addChild(bg_);
    avatar_ = UIImages::image("avatar-1");
    avatar_->setName("avatar");
    avatar_->setScale(AVATAR_SCALE);
    avatar_->setTouchable(false);
    addChild(avatar_);
    name_ = MyLabel::create();
    name_->setName("name");
    name_->style(UITheme::TEXT_FORMAT_DEFAULT);
    name_->setWidth(NAME_W);
    name_->setTouchable(false);
    addChild(name_);
    cups_ = SmallCupsComponent::create();
    cups_->setName("cups");
    cups_->setScale(CUPS_SCALE);
    cups_->setCupsTFVisible();
    addChild(cups_);

    // Over the avatar, name and cups, under the buttons; drawn fully transparent.
    touchArea_ = platform::Quad::create(WIDTH - BUTTONS_ROOM, HEIGHT, 0);
    touchArea_->setName("profileArea");
    touchArea_->setAlpha(0);
    // The lambdas hold a bare this: the row owns the area and the buttons that call them. Owning
    // pointers here would form a cycle and keep the row alive.
    touchArea_->addEventListener(platform::DisplayEvents::TOUCH, [this](platform::Event& e) { onAreaTouch(e); });
    addChild(touchArea_);

    right_ = MyTextureButton::fromName("add-friend-btn");
    right_->setName("rightButton");
    right_->addEventListener(platform::Button::TRIGGERED, [this](platform::Event&) { rightTriggered(); });
    addChild(right_);
    left_ = MyTextureButton::fromName("decline-btn");
    left_->setName("leftButton");
    left_->setVisible(false);
    left_->addEventListener(platform::Button::TRIGGERED, [this](platform::Event&) { leftTriggered(); });
    addChild(left_);
    layout();
}

void FriendsClubItemLayout::setButton(const MyTextureButtonPtr& button, const char* texture, bool shown, bool enabled) {
    button->setVisible(shown);
    // A hidden button returns before the texture lookup, which is why updateData() can pass an
    // empty name for it.
    if (!shown) return;
    button->setTexture(platform::ButtonState::Up, UIImages::texture(texture));
    button->setName(texture);
    setOn(button, enabled);
}

void FriendsClubItemLayout::updateData(const PublicUserDataModel& user) {
    userId_ = user.id;
    rowType_ = user.friendshipStatus;
    // Named after the player, so a test script can reach the row's buttons.
    setName("row-" + user.username.value_or(std::to_string(user.id)));
    // The texture is changed only for a new avatar id. Since avatarShown_ starts at 0, an id of 0
    // could pass for one already shown, so 0 reloads each time.
    if (avatarShown_ != user.avatarID || avatarShown_ == 0) {
        avatarShown_ = user.avatarID;
        avatar_->setTexture(UIImages::texture("avatar-" + std::to_string(user.avatarID)));
        // The picture takes the size of its new texture first, and the row's scale is then set
        // again on top of that.
        avatar_->readjustSize();
        avatar_->setScale(AVATAR_SCALE);
    }
    name_->setText(user.username.value_or(std::string()));
    cups_->updateData(std::to_string(user.cups));
    switch (rowType_) {
    case FriendshipStatus::FRIEND:
        // Only an online friend can be challenged; offline the button stays visible but is off,
        // while chat remains open.
        setButton(right_, "challenge-btn", true, user.online);
        setButton(left_, "ingame-chat-btn", true, true);
        break;
    case FriendshipStatus::SEND_FRIEND:
        setButton(right_, "cancel-request-btn", true, true);
        setButton(left_, "", false, false);
        break;
    case FriendshipStatus::PENDING_FRIEND:
        setButton(right_, "accept-btn", true, true);
        setButton(left_, "decline-btn", true, true);
        break;
    default:
        setButton(right_, "add-friend-btn", true, true);
        setButton(left_, "", false, false);
        break;
    }
    // Placed again for every player, because the number and width of the buttons decide where the
    // cups go.
    layout();
}

void FriendsClubItemLayout::layout() {
    const auto& d = uiDirection();
    const bool rtl = d.orientation < 0;
    // x of a box of width w placed `fromStart` units from the start edge.
    auto place = [&](float fromStart, float w) { return std::floor(rtl ? WIDTH - fromStart - w : fromStart); };
    avatar_->setPosition(place(AVATAR_X, avatar_->width()), std::floor((HEIGHT - avatar_->height()) / 2));
    name_->textHorizontalAlign(std::string(d.alignment));
    name_->validate();
    name_->setPosition(place(NAME_X, NAME_W), std::floor((HEIGHT - name_->height()) / 2));
    right_->validate();
    left_->validate();
    const float rw = right_->width(), lw = left_->width();
    // Counts the room used up from the end edge. With two buttons 60 wide, the right one stands at
    // 933 - 20 - 60 = 853, fromEnd grows to 100, and the left one stands at 773. Right to left,
    // place() mirrors 853 to 933 - 853 - 60 = 20. A hidden left button adds nothing, so the cups
    // move up into its place.
    float fromEnd = EDGE;
    right_->setPosition(place(WIDTH - fromEnd - rw, rw), std::floor((HEIGHT - right_->height()) / 2));
    fromEnd += rw + GAP;
    if (left_->visible()) {
        left_->setPosition(place(WIDTH - fromEnd - lw, lw), std::floor((HEIGHT - left_->height()) / 2));
        fromEnd += lw + GAP;
    }
    const float cw = cups_->width() * CUPS_SCALE, ch = cups_->height() * CUPS_SCALE;
    cups_->setPosition(place(WIDTH - fromEnd - cw, cw), std::floor((HEIGHT - ch) / 2));
    // The area is 933 - 180 = 753 wide: it covers 0 to 753 left to right and 180 to 933 right to
    // left, leaving the button side free.
    touchArea_->setX(rtl ? BUTTONS_ROOM : 0);
}

void FriendsClubItemLayout::enableBtns() {
    setOn(right_, true);
    setOn(left_, true);
}

void FriendsClubItemLayout::rightTriggered() { pressed(rightCallback_); }
void FriendsClubItemLayout::leftTriggered() { pressed(leftCallback_); }

void FriendsClubItemLayout::pressed(const ButtonCallback& callback) {
    if (!callback) return;
    // The buttons go off before the callback runs, so a second press cannot start the same
    // request. The order also matters when the callback calls done at once: switching them off
    // afterwards would leave them off.
    setOn(right_, false);
    setOn(left_, false);
    // The report may arrive after the row is disposed of or destroyed. The weak token has expired
    // by then, so the bare this is not touched.
    std::weak_ptr<bool> life = life_;
    callback(userId_, rowType_, [this, life] {
        if (!life.expired()) enableBtns();
    });
}

void FriendsClubItemLayout::onAreaTouch(platform::Event& e) {
    auto* te = platform::TouchEvent::from(e);
    if (!te) return;
    auto touch = te->getTouch(touchArea_.get());
    if (!touch) return;
    // Touches come in stage pixels and TAP_TRAVEL is in design units; a scale that is not positive
    // falls back to 1 to avoid dividing by zero.
    const double scale = App::DRAW_SCALE_FACTOR() > 0 ? App::DRAW_SCALE_FACTOR() : 1;
    switch (touch->phase) {
    case platform::TouchPhase::Began: travel_ = 0; break;
    case platform::TouchPhase::Moved: {
        const float dx = touch->globalX - touch->previousGlobalX, dy = touch->globalY - touch->previousGlobalY;
        // Adds up the path, not the distance from the start: 15 units out and 15 back make 30,
        // which is no tap. At a scale of 2, a move of 30 pixels counts as 15 and still opens the
        // profile.
        travel_ += static_cast<float>(std::sqrt(dx * dx + dy * dy) / scale);
        break;
    }
    case platform::TouchPhase::Ended: {
        const bool open = travel_ < TAP_TRAVEL;
        travel_ = 0;
        if (open && profileCallback_) profileCallback_(userId_);
        break;
    }
    default: break;
    }
}

void FriendsClubItemLayout::dispose() {
    // Dropping the only strong token makes every done callback already handed out do nothing.
    // Clearing the callbacks also releases whatever they captured.
    life_.reset();
    rightCallback_ = nullptr;
    leftCallback_ = nullptr;
    profileCallback_ = nullptr;
    platform::Container::dispose();
}
