/*
 * Builds, fills and places the common parts of a profile popup. The constructor only creates them:
 * showRecord puts a player's data in and layout, reached through updateOrientation, gives them
 * their positions, so a subclass has to see that both run. Apart from the close button, x
 * positions go through at, which lets layout be written once for both reading directions. life_
 * ties the close listener to the popup's life.
 */
#include "ui/profile/ProfilePopupBase.h"

#include <cmath>
#include <string>

#include "App.h"
#include "global/Config.h"
#include "lang/LanguageManager.h"
#include "platform/controls/Button.h"
#include "ui/UITheme.h"
#include "ui/badges/CupsComponent.h"
#include "ui/component/UIImages.h"
#include "ui/profile/HonorsPanel.h"
#include "ui/profile/PrivatePlayerProfileUI.h"
#include "ui/profile/ProfileCueComponent.h"
#include "ui/profile/ProfileStats.h"

ProfilePopupBase::ProfilePopupBase(bool editable) {
    // The popup can be built without an App or its languages; the cue title then falls back to a
    // fixed word.
    const bool texts = App::hasInstance() && App::_I_().languages;
    background_ = UIImages::plate("popup_bg", WIDTH, HEIGHT);
    addChild(background_);

    profile_ = PrivatePlayerProfileUI::create(editable);
    profile_->setName("profilePanel");
    addChild(profile_);

    stats_ = ProfileStats::create(PrivatePlayerProfileUI::WIDTH);
    addChild(stats_);

    cueTitle_ = MyLabel::create(texts ? App::_I_().languages->STRINGS().currentCue : std::string("Cue"));
    cueTitle_->setName("currentCue");
    cueTitle_->style(UITheme::TEXT_FORMAT_30);
    cueTitle_->setTouchable(false);
    addChild(cueTitle_);
    cue_ = ProfileCueComponent::create();
    cue_->setName("cueCard");
    addChild(cue_);

    cups_ = CupsComponent::create("0");
    cups_->setName("cups");
    addChild(cups_);
    honors_ = HonorsPanel::create();
    addChild(honors_);

    close_ = MyTextureButton::fromName("close-btn");
    close_->setName("close-btn");
    std::weak_ptr<int> life = life_;
    // The listener holds a bare this, so it checks life first: dispose drops life_, and a later
    // press does nothing.
    close_->addEventListener(platform::Button::TRIGGERED, [this, life](platform::Event&) {
        if (!life.expired()) remove();
    });
    addChild(close_);
    // The close button hangs over the plate's corner.
    declareOverlap(close_, background_);
}

// The 675 wide cue card with a lead of 30 lies at x 30 left to right, and at 901 - 30 - 675 = 196
// right to left. The width must be the item's real one, or the mirrored position is off.
float ProfilePopupBase::at(float lead, float w) { return uiDirection().orientation > 0 ? lead : WIDTH - lead - w; }

void ProfilePopupBase::showRecord(const PublicUserDataModel& user, const UserCueDataModel& charges) {
    profile_->updateData(user);
    // A negative cueCrr means no lookup. It is ruled out before the cast, which would turn -1 into
    // 4294967295.
    if (user.cueCrr >= 0 && App::hasInstance() && App::_I_().config)
        if (auto cue = App::_I_().config->getCueById(static_cast<std::uint32_t>(user.cueCrr))) cue_->updateData(*cue, charges);
    cups_->updateData(std::to_string(user.cups));
    stats_->updateData(user.wins, user.gamesPlayed);
    honors_->setHonors(user.honorIDs);
}

void ProfilePopupBase::updateOrientation() {
    // The parts turn their own contents first; layout then places them as whole blocks.
    profile_->updateOrientation();
    stats_->updateOrientation();
    cue_->updateOrientation();
    honors_->updateOrientation();
    layout();
}

void ProfilePopupBase::layout() {
    const auto& d = uiDirection();
    profile_->setPosition(at(MARGIN, PrivatePlayerProfileUI::WIDTH), MARGIN);

    // The card is anchored to the bottom edge: 607 - 30 - 88 = 489. The title hangs from it,
    // ending 2 units above the card.
    const float cueY = HEIGHT - MARGIN - ProfileCueComponent::HEIGHT;
    cue_->setPosition(at(MARGIN, ProfileCueComponent::WIDTH), cueY);
    // Validated first, so that the width and height read below belong to the current text.
    cueTitle_->validate();
    cueTitle_->setPosition(at(MARGIN, cueTitle_->width()), cueY - cueTitle_->height() - 2);

    // The trailing half: the cups over the honors.
    const float halfStart = WIDTH / 2;
    // The trailing half runs from 450.5 to 901 with its middle at 675.75. Cups 100 wide get a lead
    // of 625, which at turns into x 176 right to left.
    const float halfMiddle = halfStart + (WIDTH - halfStart) / 2;
    const float cupsW = cups_->width();
    cups_->setPosition(at(std::floor(halfMiddle - cupsW / 2), cupsW), 18);
    honors_->setPosition(at(std::floor(halfMiddle - HonorsPanel::WIDTH / 2), HonorsPanel::WIDTH), 18 + cups_->height() + 8);

    const float bw = close_->width(), bh = close_->height();
    close_->setPivot(bw / 2, bh / 2);
    close_->setPosition(WIDTH * d.LTRneededOffsetValue + std::floor(bw / 2) * d.RTLneededOffsetValue - bw / 4,
                        std::floor(bh / 4));
}

void ProfilePopupBase::playEnterAnimation(Callback finishCallback) { dropIn(std::move(finishCallback)); }

void ProfilePopupBase::playExitAnimation(Callback callback) { liftOut(std::move(callback)); }

void ProfilePopupBase::finish(Callback finishedCallback) {
    // Disabled before the exit begins, so a second press during the animation can't call remove()
    // again.
    if (close_) close_->setEnabled(false);
    BasePopup::finish(std::move(finishedCallback));
}

void ProfilePopupBase::dispose() {
    // A repeated dispose stops here, so the base part runs once. life_ goes before the base call,
    // so listeners already see the popup as gone while it is taken apart.
    if (disposed_) return;
    disposed_ = true;
    life_.reset();
    BasePopup::dispose();
}
