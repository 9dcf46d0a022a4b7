/*
 * Draws one friend's row: avatar, presence dot, name and a highlight for the selected state. The
 * constructor creates the parts unplaced; updateData() fills and places them at each call, since
 * positions depend on the avatar's size and the reading direction. setSelected() changes only the
 * highlight, so it can be called apart from updateData().
 */
#include "ui/chat/ChatUserLayout.h"

#include <cmath>

#include "ui/UITheme.h"
#include "ui/component/UIImages.h"

namespace {
constexpr float AVATAR_SCALE = 0.6f, DOT_SCALE = 0.7f, AVATAR_X = 8;
}

ChatUserLayout::ChatUserLayout() {
    setName("ChatUserLayout");
    highlight_ = UIImages::plate("leaderboard-myrow-bg", WIDTH, HEIGHT);
    highlight_->setName("leaderboard-myrow-bg");
    highlight_->setLayoutRole(platform::LayoutRole::Backdrop);
    highlight_->setAlpha(0);
    highlight_->setTouchable(false);
    addChild(highlight_);
    avatar_ = UIImages::image("avatar-1");
    avatar_->setName("avatar");
    avatar_->setTouchable(false);
    addChild(avatar_);
    dot_ = UIImages::image("message-notif");
    dot_->setName("presence");
    dot_->setTint(0x00FF00);
    dot_->setScale(DOT_SCALE);
    dot_->setTouchable(false);
    // The dot sits on the avatar's corner.
    dot_->setLayoutRole(platform::LayoutRole::Over);
    dot_->setVisible(false);
    addChild(dot_);
    name_ = MyLabel::create();
    name_->setName("name");
    name_->style(UITheme::TEXT_FORMAT_30);
    name_->setWidth(NAME_W);
    name_->setTouchable(false);
    addChild(name_);
}

void ChatUserLayout::updateData(const PublicUserDataModel& user, bool unread) {
    // The same avatar keeps its texture on a redraw, except id 0, which is set again each time.
    if (avatarShown_ != user.avatarID || avatarShown_ == 0) {
        avatarShown_ = user.avatarID;
        avatar_->setTexture(UIImages::texture("avatar-" + std::to_string(user.avatarID)));
        avatar_->readjustSize();
    }
    avatar_->setScale(AVATAR_SCALE);
    setName("chat-" + user.username.value_or(std::to_string(user.id)));
    dot_->setVisible(user.online);
    name_->style(unread ? UITheme::TEXT_FORMAT_GREEN : UITheme::TEXT_FORMAT_30);
    name_->setText(user.username.value_or(std::string()));
    const auto& d = uiDirection();
    const bool rtl = d.orientation < 0;
    name_->textHorizontalAlign(std::string(d.alignment));
    name_->validate();
    // Read after the texture and scale are set, as the positions below build on these sizes.
    const float aw = avatar_->width(), ah = avatar_->height();
    const float ax = std::floor(rtl ? WIDTH - AVATAR_X - aw : AVATAR_X);
    avatar_->setPosition(ax, std::floor((HEIGHT - ah) / 2));
    const float dw = dot_->width();
    // By the avatar's top corner on the name's side, inside the row.
    dot_->setPosition(std::floor(rtl ? ax - 2 : ax + aw - dw + 2), std::floor((HEIGHT - ah) / 2));
    name_->setPosition(std::floor(rtl ? WIDTH - AVATAR_X - aw - 6 - NAME_W : AVATAR_X + aw + 6),
                       std::floor((HEIGHT - name_->height()) / 2));
}

void ChatUserLayout::setSelected(bool selected) { highlight_->setAlpha(selected ? 1.f : 0.f); }
