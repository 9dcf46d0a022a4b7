/*
 * Draws the parts that both kinds of cue row share and passes presses on to the shop. A redraw
 * starts in updateData, which works out the cue's state from the shop's record and the player's
 * current cue, fills the shared parts, and hands over to the derived row and then to the base.
 * Placement is measured from the row's leading edge and mirrored for right-to-left languages. The
 * shop is held weakly, so a row never keeps it alive.
 */
#include "ui/shop/cue/CueShopRow.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "App.h"
#include "data/user/UserDataContext.h"
#include "lang/LanguageManager.h"
#include "ui/UITheme.h"
#include "ui/component/UIImages.h"

namespace {
// Rounds down to keep positions on whole units: half of 15 is 7.
float half(float v) { return std::floor(v / 2); }

// Gives -1 while there is no player data, which matches no ordinary cue id, so no row then shows
// as current.
std::int32_t currentCue() {
    if (!App::hasInstance() || !App::_I_().user || !App::_I_().user->userData()) return -1;
    return App::_I_().user->userData()->cueCrr;
}
} // namespace

CueShopRow::CueShopRow(std::optional<CueDataModel> cue, std::weak_ptr<ICuesDeals> deals)
    : CueComponent(std::move(cue), WIDTH, HEIGHT), deals_(std::move(deals)) {}

// A missing entry and an entry of 0 differ: the first is a cue not owned, the second an owned one
// that has run out. A count below 0 is treated like 0.
CueShopRow::State CueShopRow::stateOf(std::uint32_t id, const UserCueDataModel& cues, std::int32_t cueCrr) {
    const auto it = cues.cues.find(static_cast<std::int32_t>(id));
    if (it == cues.cues.end()) return State::NotOwned;
    if (it->second <= 0) return State::Depleted;
    if (static_cast<std::int32_t>(id) == cueCrr) return State::Current;
    return State::Usable;
}

void CueShopRow::initializeComponents() {
    CueComponent::initializeComponents();
    background->setLayoutRole(platform::LayoutRole::Backdrop);
    const auto& s = App::_I_().languages->STRINGS();
    battery_ = ChargeComponent::create();
    battery_->setName("battery");
    addChild(battery_);
    rechargeCost_ = std::make_shared<RechargeCostComponent>(s.rechargeCosts, UITheme::TEXT_FORMAT_15);
    rechargeCost_->setName("rechargeCost");
    rechargeCost_->setTouchable(false);
    addChild(rechargeCost_);
    clock_ = UIImages::image("clock-small");
    clock_->setName("clock");
    clock_->setTouchable(false);
    addChild(clock_);
    time_ = MyLabel::create();
    time_->setName("extraTime");
    time_->style(UITheme::TEXT_FORMAT_15);
    time_->setSize(TIME_WIDTH, TIME_HEIGHT);
    time_->setTouchable(false);
    addChild(time_);
    // The stat block's size before it is fitted above the bottom line.
    statsWidth_ = stats->width();
    // Measured once, before this class scales the block. Measuring it again after a layout would
    // shrink an already shrunken size.
    statsHeight_ = stats->height();
}

void CueShopRow::updateComponentsOrientation() {
    CueComponent::updateComponentsOrientation();
    const auto& d = uiDirection();
    // A negative orientation gives a negative horizontal scale, which mirrors the picture; the
    // vertical scale keeps its sign.
    cue->setScaleX(static_cast<float>(d.orientation) * CUE_SCALE);
    cue->setScaleY(CUE_SCALE);
    battery_->updateOrientation();
    time_->textHorizontalAlign(std::string(d.alignment));
    rechargeCost_->updateOrientation();
}

// For a part 100 wide and 10 in, this gives 10 left to right and 933 - 10 - 100 = 823 right to
// left.
float CueShopRow::leadingX(float in, float w) const { return uiDirection().orientation > 0 ? in : WIDTH - in - w; }

float CueShopRow::trailingX(float w) const {
    return uiDirection().orientation > 0 ? WIDTH - TRAILING_INSET - w : TRAILING_INSET;
}

void CueShopRow::setExtraComponentsPositions() {
    CueComponent::setExtraComponentsPositions();
    const auto& d = uiDirection();
    const float R = static_cast<float>(d.RTLneededOffsetValue);
    time_->validate();
    const float lineH = std::max({rechargeCost_->height(), time_->height(), clock_->height()});
    const float lineTop = HEIGHT - BOTTOM_MARGIN - lineH;
    // The stat bars stand between the cue's top and the bottom line.
    const float statsTop = stats->y();
    const float room = lineTop - 2 - statsTop;
    const float scale = statsHeight_ > room ? room / statsHeight_ : 1.f;
    stats->setScale(scale);
    stats->setPivot(statsWidth_ * R, 0);
    // Turns the block's x into a distance from the leading edge, the form leadingX takes: right to
    // left, an x of 700 becomes 233.
    const float statsIn = d.orientation > 0 ? stats->x() : WIDTH - stats->x();

    // The battery and the recharge cost end just inside the cue's trailing end.
    const float cueEnd = MARGIN + cue->width() - CUE_END_INSET;
    const float bw = battery_->width(), bh = battery_->battery() ? battery_->battery()->height() : 0;
    battery_->setPosition(leadingX(cueEnd - bw, bw), std::floor(cueName->y() + half(cueName->height()) - half(bh)));
    rechargeCost_->setPosition(leadingX(cueEnd - rechargeCost_->width(), rechargeCost_->width()),
                               lineTop + half(lineH - rechargeCost_->height()));
    // The extra time under the stat bars: clock, then label.
    clock_->setPosition(leadingX(statsIn, clock_->width()), lineTop + half(lineH - clock_->height()));
    time_->setPosition(leadingX(statsIn + clock_->width() + 5, TIME_WIDTH), lineTop + half(lineH - time_->height()));
}

void CueShopRow::updateData(const CueDataModel& cueData_, const UserCueDataModel& cues) {
    // A row can be redrawn for a new state or cue, so the old action must go before updateRow
    // attaches another.
    detachAction();
    state_ = stateOf(cueData_.id, cues, currentCue());
    const bool charged = showsCharge(cueData_.id);
    battery_->setVisible(charged);
    rechargeCost_->setVisible(charged);
    if (charged) {
        // A cue not owned shows its full charge.
        std::uint32_t current = cueData_.charge;
        // With a full charge of 10, a recorded 7 shows 7 and a recorded -1 shows 0, as the value
        // must not wrap when made unsigned.
        if (auto it = cues.cues.find(static_cast<std::int32_t>(cueData_.id)); it != cues.cues.end())
            current = it->second > 0 ? static_cast<std::uint32_t>(it->second) : 0;
        battery_->updateData(cueData_.charge, current);
        rechargeCost_->value(std::to_string(cueData_.rechargeCost));
    }
    const auto& s = App::_I_().languages->STRINGS();
    time_->setText("+" + std::to_string(cueData_.time) + " " + s.seconds);
    time_->validate();
    updateRow(cueData_, cues);
    CueComponent::updateData(cueData_, cues);
}

void CueShopRow::runDeal(Deal deal) {
    auto deals = deals_.lock();
    if (!deals || !cueData) return;
    const int id = static_cast<int>(cueData->id);
    // The answer may come after the row is gone. The callback holds the row weakly, so it then
    // does nothing and does not prolong the row's life.
    std::weak_ptr<CueShopRow> self = std::static_pointer_cast<CueShopRow>(shared_from_this());
    auto detach = [self] {
        if (auto row = self.lock()) row->detachAction();
    };
    switch (deal) {
    case Deal::Buy: deals->buy(id, detach); break;
    case Deal::Recharge: deals->recharge(id, detach); break;
    case Deal::Equip: deals->equip(id, detach); break;
    }
}
