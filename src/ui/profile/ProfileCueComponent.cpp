/*
 * Adds a charge battery to a cue card that CueComponent otherwise builds, fills and places. Each
 * override here also runs the base step, so the battery follows the cue picture through building,
 * turning, placing and new data. The battery exists from initializeComponents on and stays hidden
 * until updateData finds a charge to show.
 */
#include "ui/profile/ProfileCueComponent.h"

#include <cmath>

#include "ui/component/UIImages.h"

ProfileCueComponent::ProfileCueComponent(std::optional<CueDataModel> cue) : CueComponent(std::move(cue), WIDTH, HEIGHT) {}

std::shared_ptr<ProfileCueComponent> ProfileCueComponent::create(std::optional<CueDataModel> cue) {
    auto card = CueComponent::make<ProfileCueComponent>(std::move(cue));
    // The default cue stands on the card until a cue is given.
    card->setVisible(true);
    return card;
}

bool ProfileCueComponent::showsCharge(std::uint32_t cueId, const UserCueDataModel& cues) {
    // The presence of the key decides, so a held charge of 0 still shows a battery. updateData
    // relies on this check before it calls at(), which throws for a missing key.
    return cueId != 1 && cues.cues.count(static_cast<std::int32_t>(cueId)) > 0;
}

void ProfileCueComponent::initializeComponents() {
    CueComponent::initializeComponents();
    background->setLayoutRole(platform::LayoutRole::Backdrop);
    charge_ = ChargeComponent::create();
    charge_->setVisible(false);
    addChild(charge_);
    // The battery stands on the cue's trailing part by design.
    declareOverlap(charge_, cue);
}

void ProfileCueComponent::updateComponentsOrientation() {
    CueComponent::updateComponentsOrientation();
    charge_->updateOrientation();
}

void ProfileCueComponent::setExtraComponentsPositions() {
    CueComponent::setExtraComponentsPositions();
    // The stat bars stand inside the card's height, centred on it.
    const float statsH = stats->height() / (stats->scaleY() != 0 ? stats->scaleY() : 1);
    const float room = HEIGHT - 2 * STATS_MARGIN;
    // statsH is the height at scale 1, so repeated layouts don't shrink the bars further. The room
    // is 88 - 2 * 5 = 78: bars 104 high get scale 0.75, bars 60 high keep 1.
    stats->setScale(statsH > room ? room / statsH : 1.f);
    stats->setY(std::floor((HEIGHT - stats->height()) / 2));
    const auto& d = uiDirection();
    const float half = std::floor(cue->width() / 2);
    const float cw = charge_->width();
    const float bh = charge_->battery() ? charge_->battery()->height() : 0;
    // Its trailing edge BATTERY_INSET inside the cue's trailing end.
    const float trailing = cue->x() + half * static_cast<float>(d.orientation);
    // With the cue's x at 300 and its width 400, trailing is 500 left to right and 100 right to
    // left; a battery 60 wide then starts at 428 or at 112.
    charge_->setX(d.orientation > 0 ? trailing - BATTERY_INSET - cw : trailing + BATTERY_INSET);
    charge_->setY(std::floor(cue->y() - bh / 2));
}

void ProfileCueComponent::updateData(const CueDataModel& cueData_, const UserCueDataModel& cues) {
    if (showsCharge(cueData_.id, cues)) {
        const auto current = cues.cues.at(static_cast<std::int32_t>(cueData_.id));
        // A negative count becomes 0 before the cast, since -1 as unsigned would be 4294967295.
        charge_->updateData(cueData_.charge, current > 0 ? static_cast<std::uint32_t>(current) : 0);
        charge_->setVisible(true);
    } else {
        charge_->setVisible(false);
    }
    CueComponent::updateData(cueData_, cues);
}
