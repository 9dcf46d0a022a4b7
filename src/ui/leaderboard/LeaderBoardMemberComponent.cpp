/*
 * Draws one leaderboard entry, either as a list row or as the player's own row outside the list.
 * The constructor builds the children once; updateData then refills them from a record and ends
 * with layout, which places them from the near edge inward for either reading direction. The
 * current position is shared state: it picks the band and the background, and the mark's touch
 * handler passes it to the explanation hook.
 */
#include "ui/leaderboard/LeaderBoardMemberComponent.h"

#include <algorithm>
#include <cmath>

#include "data/model/PublicUserDataModel.h"
#include "platform/controls/ScrollContainer.h"
#include "platform/display/DisplayEvents.h"
#include "platform/display/Touch.h"
#include "platform/display/TouchEvent.h"
#include "ui/UITheme.h"
#include "ui/badges/SmallCupsComponent.h"
#include "ui/component/UIImages.h"
#include "ui/leaderboard/LeaderBoardBand.h"

namespace {
const char* const OWN_ROW_BG = "leaderboard-myrow-bg";
const char* const ROW_BG = "popup_bg";
const char* const DEFAULT_AVATAR = "avatar-1";
} // namespace

LeaderBoardMemberComponent::LeaderBoardMemberComponent(PositionHook myPosition, ExplanationHook showExplanation,
                                                       bool inList)
    : myPosition_(std::move(myPosition)), showExplanation_(std::move(showExplanation)), inList_(inList) {
    setName(inList ? "leaderboardRow" : "myRow");
    setBackground(ROW_BG);

    plate_ = UIImages::rowPlate("cups_bg", PLATE_MIN_WIDTH, PLATE_HEIGHT);
    plate_->setTouchable(false);
    addChild(plate_);
    positionText_ = MyLabel::create("0");
    positionText_->setName("position");
    positionText_->style(UITheme::TEXT_FORMAT_DEFAULT);
    positionText_->textHorizontalAlign("center");
    positionText_->setTouchable(false);
    addChild(positionText_);
    // The number is written on its plate.
    declareOverlap(positionText_, plate_);

    // The avatar image is created by this first call, and layout reads its size, so it has to come
    // before layout.
    setAvatar(DEFAULT_AVATAR);

    name_ = MyLabel::create();
    name_->setName("username");
    name_->style(UITheme::TEXT_FORMAT_DEFAULT);
    name_->setTouchable(false);
    addChild(name_);

    cups_ = SmallCupsComponent::create();
    cups_->setScale(CUPS_SCALE);
    cups_->setCupsTFVisible();
    addChild(cups_);

    mark_ = UIImages::image("leaderboard-vs-1");
    mark_->setName("bandMark");
    mark_->setTouchable(true);
    addChild(mark_);
    markTouch_ = mark_->addEventListener(platform::DisplayEvents::TOUCH, [this](platform::Event& e) {
        auto* t = platform::TouchEvent::from(e);
        if (!t) return;
        auto touch = t->getTouch(mark_.get(), platform::TouchPhase::Ended);
        // The row leaves a touch on the mark alone (see `LeaderBoardItemRenderer`),
        // so it opens no profile; one that scrolled the list shows nothing.
        if (!touch || !touch->isOver(mark_.get()) || !mark_->visible()) return;
        if (platform::ScrollContainer::draggedAround(*mark_)) return;
        // The position is read at the time of the touch, so a row refilled with another record
        // reports the current one.
        if (showExplanation_) showExplanation_(position_, inList_);
    });
    layout();
}

void LeaderBoardMemberComponent::setBackground(const std::string& texture) {
    // Refilling a row often asks for the same texture, and the plate is then kept. The second test
    // lets the first call through, when there is no plate yet.
    if (texture == backgroundName_ && bg_) return;
    backgroundName_ = texture;
    auto bg = UIImages::plate(texture, WIDTH, HEIGHT);
    bg->setName("rowBackground");
    bg->setTouchable(true);
    if (bg_) {
        // The new plate takes the old one's place among the children, so it stays behind the texts
        // and pictures. A negative index is raised to 0, the very back.
        const int at = getChildIndex(bg_.get());
        bg_->removeFromParent();
        addChildAt(bg, std::max(0, at));
    } else {
        addChildAt(bg, 0);
    }
    bg_ = std::move(bg);
}

void LeaderBoardMemberComponent::setAvatar(const std::string& texture) {
    if (texture == avatarName_ && avatar_) return;
    avatarName_ = texture;
    auto tex = UIImages::texture(texture);
    if (avatar_) {
        avatar_->setTexture(tex);
        avatar_->readjustSize();
    } else {
        avatar_ = platform::Image::create(tex);
        avatar_->setName("avatar");
        avatar_->setTouchable(false);
        addChild(avatar_);
    }
    // Set on both paths, so a new image and one with a swapped texture end up at the same scale.
    avatar_->setScale(AVATAR_SCALE);
}

void LeaderBoardMemberComponent::updateData(const PublicUserDataModel& user) {
    // Stored first, because the names, the own-row test and the band below all read it.
    position_ = user.leaderboardPosition;
    // A list row is known by its position (the test driver taps rows by name).
    if (inList_) setName("leaderboardRow-" + std::to_string(position_));
    mark_->setName(inList_ ? "bandMark-" + std::to_string(position_) : "myBandMark");
    const int mine = myPosition_ ? myPosition_() : 0;
    // 0 stands for an unknown own position. Without the first test a record at position 0 would be
    // marked as the player's own whenever the hook is unset or returns 0.
    own_ = mine != 0 && position_ == mine;
    // A record without an avatar shows the default one, never the last player's.
    setAvatar(user.avatarID > 0 ? "avatar-" + std::to_string(user.avatarID) : DEFAULT_AVATAR);
    setBackground(own_ ? OWN_ROW_BG : ROW_BG);
    const auto band = LeaderBoardBand::of(position_);
    positionText_->style(*band.format);
    positionText_->setText(std::to_string(position_));
    // An unmarked row keeps its old mark texture and is only hidden, so a later record of the same
    // band needs no texture change.
    if (!band.mark.empty() && band.mark != markName_) {
        mark_->setTexture(UIImages::texture(band.mark));
        mark_->readjustSize();
        markName_ = band.mark;
    }
    mark_->setVisible(!band.mark.empty());
    name_->setText(user.username ? *user.username : std::string());
    cups_->updateData(std::to_string(user.cups));
    // Comes last, since the positions depend on the widths of the new number, avatar, mark and
    // cups.
    layout();
}

void LeaderBoardMemberComponent::layout() {
    const auto& d = uiDirection();
    const bool rtl = d.orientation < 0;
    // x of something `in` units from the near edge and `w` wide.
    auto nearX = [rtl](float in, float w) { return rtl ? WIDTH - in - w : in; };
    const float mid = HEIGHT / 2;

    mark_->setPosition(nearX(MARK_IN, mark_->width()), std::floor(mid - mark_->height() / 2));

    // The width left by the last pass is cleared first, so that the number itself is measured and
    // not its old plate.
    positionText_->setWidth(0);
    positionText_->validate();
    const float numberW = positionText_->width();
    // A number 40.5 wide asks for a plate of 47; the minimum width applies when it is larger.
    const float plateW = std::max(PLATE_MIN_WIDTH, std::ceil(numberW + 6));
    plate_->setWidth(plateW);
    plate_->setPosition(nearX(PLATE_IN, plateW), std::floor(mid - PLATE_HEIGHT / 2));
    // With the label as wide as the plate, its centred text falls in the plate's middle.
    positionText_->setWidth(plateW);
    positionText_->validate();
    positionText_->setPosition(plate_->x(), std::floor(mid - positionText_->height() / 2));

    const float aw = avatar_->width(), ah = avatar_->height();
    // The plate's width is added to the inset, so a long number pushes the avatar, and the name
    // below, further in.
    avatar_->setPosition(nearX(AVATAR_IN + plateW, aw), std::floor(mid - ah / 2));

    const float cw = cups_->width() * CUPS_SCALE, ch = cups_->height() * CUPS_SCALE;
    // The cups sit at the far edge: the right one normally, the left one for right to left.
    cups_->setPosition(rtl ? CUPS_IN : WIDTH - CUPS_IN - cw, std::floor(mid - ch / 2));

    const float nameIn = NAME_IN + plateW;
    // The name gets what is left between its inset and the cups, less a gap of 10. The floor of 40
    // keeps the width from turning negative.
    const float nameW = std::max(40.0f, WIDTH - nameIn - CUPS_IN - cw - 10);
    name_->setWidth(nameW);
    name_->textHorizontalAlign(std::string(d.alignment));
    name_->validate();
    name_->setPosition(nearX(nameIn, nameW), std::floor(mid - name_->height() / 2));
}

void LeaderBoardMemberComponent::dispose() {
    if (markTouch_ && mark_) mark_->removeEventListener(markTouch_);
    markTouch_ = 0;
    // Dropping the hooks frees whatever their closures hold. Both are tested before use, so an
    // update after this treats the own position as 0.
    showExplanation_ = nullptr;
    myPosition_ = nullptr;
    platform::Container::dispose();
}
