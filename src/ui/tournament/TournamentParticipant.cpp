/*
 * Builds every part of a seat's badge once, then shows, hides and recolours the parts for each
 * seat it is given. create() runs initialize(), and setData() may follow any number of times. Each
 * setData() first restores the plain look and then applies the seat's flags, so nothing of the
 * former seat remains. The layout direction is read again at each call, which lets a reused badge
 * follow a change of language.
 */
#include "ui/tournament/TournamentParticipant.h"

#include "App.h"
#include "lang/LanguageManager.h"
#include "ui/UITheme.h"
#include "ui/component/UIImages.h"
#include "ui/tournament/C.h"
#include "ui/tournament/UserBadgeData.h"

namespace {
constexpr float W = C::PARTICIPANT_W;
constexpr float BG_H = C::PARTICIPANT_BG_H;

// Ids below 1 also show the first avatar. Without an application or its assets the picture comes
// from UIImages.
platform::TexturePtr avatarTexture(std::int32_t id) {
    if (id < 1) id = 1;
    if (App::hasInstance() && App::_I_().assets) {
        // An avatar the packaged pictures lack shows the first one.
        const std::string name = "avatar-" + std::to_string(id);
        if (auto t = App::_I_().assets->getTexture(name)) return t;
        return App::_I_().assets->getNonNullableTexture("avatar-1");
    }
    return UIImages::texture("avatar-1");
}
} // namespace

std::shared_ptr<TournamentParticipant> TournamentParticipant::create() {
    auto p = std::make_shared<TournamentParticipant>();
    p->initialize();
    return p;
}

void TournamentParticipant::initialize() {
    setName("participant");
    setTouchable(false);
    setBackground("popup_bg");

    avatar_ = UIImages::image("avatar-1");
    avatar_->setName("avatar");
    avatar_->setScale(AVATAR_SCALE);
    avatar_->setPosition((W - avatar_->width()) / 2, 1);
    addChild(avatar_);

    name_ = MyLabel::create();
    name_->setName("name");
    name_->style(UITheme::TEXT_FORMAT_18);
    addChild(name_);

    cupsIcon_ = UIImages::image("cup-small");
    cupsIcon_->setName("cupsIcon");
    cupsIcon_->setScale(CUPS_ICON_SCALE);
    addChild(cupsIcon_);
    cups_ = MyLabel::create();
    cups_->setName("cups");
    cups_->style(UITheme::TEXT_FORMAT_18_YELLOW);
    addChild(cups_);

    winner_ = UIImages::image("winner-badge");
    winner_->setName("winnerMark");
    // Scales the mark to a width of 32: a texture 64 wide gets 0.5. The divisor is held at 1 or
    // more, so a missing or empty texture cannot cause a division by zero.
    winner_->setScale(WINNER_MARK_SIZE / std::max(1.0f, winner_->texture() ? winner_->texture()->width() : 1.0f));
    // A mark pinned on the avatar's corner.
    winner_->setLayoutRole(platform::LayoutRole::Over);
    addChild(winner_);

    offline_ = MyLabel::create(App::hasInstance() ? App::_I_().languages->STRINGS().offline : std::string("OFFLINE"));
    offline_->setName("offline");
    offline_->style(UITheme::TEXT_FORMAT_15_RED);
    // The label has to be validated before its size is read. Its text stays the same afterwards,
    // so it is centred only here.
    offline_->validate();
    offline_->setPosition((W - offline_->width()) / 2, (BG_H - offline_->height()) / 2);
    // Written across the dimmed avatar.
    offline_->setLayoutRole(platform::LayoutRole::Over);
    addChild(offline_);

    forfeit_ = UIImages::image("forfeit");
    forfeit_->setName("forfeit");
    forfeit_->setPosition((W - forfeit_->width()) / 2, (BG_H - forfeit_->height()) / 2);
    addChild(forfeit_);
}

// Swaps the plate only when the name changes. The new plate takes over the old one's alpha and
// goes in at index 0, behind the other parts.
void TournamentParticipant::setBackground(const std::string& name) {
    if (bg_ && name == bgName_) return;
    bgName_ = name;
    auto plate = UIImages::plate(name, W, BG_H);
    plate->setName("background");
    plate->setLayoutRole(platform::LayoutRole::Backdrop);
    if (bg_) {
        plate->setAlpha(bg_->alpha());
        removeChild(bg_.get(), true);
    }
    bg_ = plate;
    addChildAt(bg_, 0);
}

// Centres icon and number as one group. In a badge 111 wide, an icon of 24 and a text of 40 make
// 71 with the gap, so the group starts at 20: the icon at 20 and the text at 51, or right to left
// the text at 20 and the icon at 67. The icon's bottom stays 3 above the plate's.
void TournamentParticipant::placeCups() {
    cups_->validate();
    const float iconW = cupsIcon_->width(), iconH = cupsIcon_->height();
    const float total = iconW + CUPS_GAP + cups_->width();
    const float left = (W - total) / 2;
    const float mid = BG_H - 3 - iconH / 2;
    const bool rtl = uiDirection().orientation < 0;
    // Icon first on the leading side.
    const float iconX = rtl ? left + total - iconW : left;
    const float textX = rtl ? left : left + iconW + CUPS_GAP;
    cupsIcon_->setPosition(iconX, mid - iconH / 2);
    cups_->setPosition(textX, mid - cups_->height() / 2);
}

void TournamentParticipant::setData(const UserBadgeData& seat, bool isFinal) {
    // 1. Everything but the offline text and the forfeit mark.
    for (auto* o : {static_cast<platform::DisplayObject*>(avatar_.get()), static_cast<platform::DisplayObject*>(name_.get()),
                    static_cast<platform::DisplayObject*>(cupsIcon_.get()), static_cast<platform::DisplayObject*>(cups_.get()),
                    static_cast<platform::DisplayObject*>(winner_.get())})
        o->setVisible(true);
    offline_->setVisible(false);
    forfeit_->setVisible(false);
    name_->setText(seat.username);
    cups_->setText(std::to_string(seat.cups));
    avatar_->setTexture(avatarTexture(seat.avatarID));
    placeCups();

    // 2. The plain look.
    setBackground("popup_bg");
    // Comes after setBackground(), which would carry over the faded alpha of a former loser.
    bg_->setAlpha(1);
    avatar_->setTint(0xffffff);
    cupsIcon_->setTint(0xffffff);
    name_->setAlpha(1);
    cups_->setAlpha(1);
    winner_->setVisible(false);

    // 3. By the seat.
    if (seat.isUnset || seat.isInvalid) {
        avatar_->setVisible(false);
        cupsIcon_->setVisible(false);
        cups_->setVisible(false);
        // An awaited seat keeps its name label for the dots; a forfeit seat shows only its mark on
        // the plate. If both flags were set, the awaited look would win.
        if (seat.isUnset) {
            name_->setText("...");
        } else {
            name_->setVisible(false);
            forfeit_->setVisible(true);
        }
    } else {
        // The player's own plate goes before the winner's, so an own seat that has won is told by
        // the winner mark. The plate is chosen before the loser's alpha is set on it.
        if (seat.isMe) setBackground("tournament-my-bg");
        else if (seat.hasWon) setBackground("leaderboard-myrow-bg");
        if (seat.hasLost) {
            bg_->setAlpha(LOSER_ALPHA);
            avatar_->setTint(LOSER_TINT);
            cupsIcon_->setTint(LOSER_TINT);
            name_->setAlpha(LOSER_ALPHA);
            cups_->setAlpha(LOSER_ALPHA);
            if (seat.wasOffline) offline_->setVisible(true);
        }
        // In the final the medals mark the winner.
        winner_->setVisible(seat.hasWon && !isFinal);
    }
    const bool rtl = uiDirection().orientation < 0;
    const float markW = winner_->width();
    winner_->setPosition(rtl ? W - WINNER_MARK_INSET - markW : WINNER_MARK_INSET, WINNER_MARK_INSET);
    // The width limit has to be set before validation, since the centring uses the resulting
    // width. This also centres the dots set above.
    name_->setMaxWidth(W);
    name_->validate();
    name_->setPosition((W - name_->width()) / 2, BG_H);
}
