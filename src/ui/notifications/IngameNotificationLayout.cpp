// How the challenge card draws itself: the friend's avatar, name and cups in
// one centred block under the title, the message under them and the buttons
// at the bottom, mirrored for right to left.
#include <algorithm>
#include <cmath>

#include "App.h"
#include "lang/LanguageManager.h"
#include "platform/controls/Button.h"
#include "ui/UITheme.h"
#include "ui/component/UIImages.h"
#include "ui/notifications/IngameNotification.h"

namespace {
constexpr float MIN_BLOCK = 510, SIDE = 20, AVATAR_Y = 50, NAME_Y = 70, CUPS_Y = 110, MESSAGE_Y = 165;
constexpr float BOTTOM = 25, BUTTON_GAP = 20, BASE_HEIGHT = 254, DESCENT_ROOM = 5;
}

void IngameNotification::build() {
    const std::string title = App::hasInstance() ? App::_I_().languages->STRINGS().friendlyGame : std::string();
    bg_ = UIImages::plate("popup_bg", 10, 10);
    bg_->setName("popup_bg");
    // Taps on the card do not reach what lies below.
    bg_->setLayoutRole(platform::LayoutRole::Backdrop);
    addChild(bg_);
    title_ = MyLabel::create(title);
    title_->setName("title");
    title_->style(UITheme::TEXT_FORMAT_30_YELLOW);
    title_->setTouchable(false);
    addChild(title_);
    avatar_ = UIImages::image("avatar-" + std::to_string(user_ ? user_->avatarID : 1));
    avatar_->setName("avatar");
    avatar_->setTouchable(false);
    addChild(avatar_);
    nameLabel_ = MyLabel::create(user_ && user_->username ? *user_->username : std::string());
    nameLabel_->setName("name");
    nameLabel_->style(UITheme::TEXT_FORMAT_30);
    nameLabel_->setTouchable(false);
    addChild(nameLabel_);
    cups_ = SmallCupsComponent::create();
    cups_->setName("cups");
    cups_->updateData(std::to_string(user_ ? user_->cups : 0));
    cups_->setCupsTFVisible();
    addChild(cups_);
    messageLabel_ = MyLabel::create(message_);
    messageLabel_->setName("message");
    messageLabel_->style(UITheme::TEXT_FORMAT_25);
    messageLabel_->textHorizontalAlign("center");
    messageLabel_->setTouchable(false);
    addChild(messageLabel_);
    okBtn_ = MyTextureButton::fromName("ok-btn");
    okBtn_->setName("ok-btn");
    okBtn_->addEventListener(platform::Button::TRIGGERED, [this](platform::Event&) { pressOk(); });
    addChild(okBtn_);
    cancelBtn_ = MyTextureButton::fromName("cancel-btn");
    cancelBtn_->setName("cancel-btn");
    cancelBtn_->setVisible(hasCancel_);
    cancelBtn_->addEventListener(platform::Button::TRIGGERED, [this](platform::Event&) { pressCancel(); });
    addChild(cancelBtn_);
    layout();
}

void IngameNotification::layout() {
    const auto& d = uiDirection();
    const float R = static_cast<float>(d.RTLneededOffsetValue);
    avatar_->readjustSize();
    nameLabel_->validate();
    const float aw = avatar_->width(), nw = nameLabel_->width();
    const float w = SIDE + std::max(aw + SIDE + nw, MIN_BLOCK);
    messageLabel_->setWidth(w);
    messageLabel_->validate();
    // The lowest line's marks (Farsi dots below the line) reach a little
    // under the label's box; the buttons keep clear of them.
    const float h = BASE_HEIGHT + messageLabel_->height() + DESCENT_ROOM;
    cardWidth_ = w;
    cardHeight_ = h;
    bg_->setWidth(w);
    bg_->setHeight(h);
    // x of a box of width bw whose leading edge stands at x (left to right).
    auto leading = [&](float x, float bw) { return R ? w - x - bw : x; };
    auto trailing = [&](float x, float bw) { return R ? w - x : x - bw; };
    title_->validate();
    title_->setPosition(std::floor(w / 2) - std::floor(title_->width() / 2), 10);
    const float ax = std::floor((w - aw - nw - 10) / 2);
    avatar_->setPosition(std::floor(leading(ax, aw)), AVATAR_Y);
    const float nx = ax + aw + 10;
    nameLabel_->setPosition(std::floor(leading(nx, nw)), NAME_Y);
    cups_->setPosition(std::floor(leading(nx, cups_->width())), CUPS_Y);
    messageLabel_->setPosition(0, MESSAGE_Y);
    okBtn_->validate();
    cancelBtn_->validate();
    const float okW = okBtn_->width(), okH = okBtn_->height();
    const float okX = hasCancel_ ? std::floor(w / 2) - BUTTON_GAP : std::floor(w / 2) + std::floor(okW / 2);
    okBtn_->setPosition(std::floor(trailing(okX, okW)), h - BOTTOM - okH);
    const float cw = cancelBtn_->width();
    cancelBtn_->setPosition(std::floor(leading(std::floor(w / 2) + BUTTON_GAP, cw)), h - BOTTOM - cancelBtn_->height());
}
