/*
 * Gives a cue shop row a single choice control that shows either requirements or a state button.
 * updateRow fills it according to state_ and sets an action for a depleted or usable cue only;
 * setExtraComponentsPositions then centres it vertically at the trailing side. detachAction drops
 * whatever action the last state left, so it belongs before the next updateRow.
 */
#include "ui/shop/cue/StandartCueComponent.h"

#include <cmath>
#include <string>

#include "App.h"
#include "lang/LanguageManager.h"
#include "ui/component/UIImages.h"

StandartCueComponent::StandartCueComponent(std::optional<CueDataModel> cueData, std::weak_ptr<ICuesDeals> callbacks)
    : CueShopRow(std::move(cueData), std::move(callbacks)) {
    setName("StandartCueComponent");
}

std::shared_ptr<StandartCueComponent> StandartCueComponent::create(std::optional<CueDataModel> cueData,
                                                                   std::weak_ptr<ICuesDeals> callbacks) {
    return CueComponent::make<StandartCueComponent>(std::move(cueData), std::move(callbacks));
}

void StandartCueComponent::initializeComponents() {
    CueShopRow::initializeComponents();
    choice_ = CueBtn::create();
    choice_->setName("choice");
    addChild(choice_);
}

void StandartCueComponent::detachAction() {
    // choice_ is null until initializeComponents has run, so an earlier call does nothing.
    if (choice_) choice_->detachActions();
}

void StandartCueComponent::updateRow(const CueDataModel& cueData_, const UserCueDataModel& cues) {
    switch (state_) {
    case State::NotOwned: {
        const auto& s = App::_I_().languages->STRINGS();
        const auto it = cues.cueShards.find(static_cast<std::int32_t>(cueData_.id));
        // A cue without an entry in the shard map counts as 0 shards held. The search uses find,
        // so it adds no entry to the player's data.
        const std::int32_t held = it == cues.cueShards.end() ? 0 : it->second;
        // With no texture the choice gets two lines of text: for level 5 and 3 of 10 shards they
        // end in "5" and "3/10". No action is set in this state, so a deal left from an earlier
        // state must already be detached.
        choice_->updateData(nullptr, s.level + std::to_string(cueData_.levelRequired),
                            s.shards + std::to_string(held) + "/" + std::to_string(cueData_.shardsNeeded));
        break;
    }
    case State::Depleted:
        choice_->updateData(UIImages::texture("recharge-btn"));
        // The action holds a plain this, which is why dispose detaches it before the base class is
        // disposed.
        choice_->setAction([this] { runDeal(Deal::Recharge); });
        break;
    case State::Current:
        // Pressing it only clicks.
        choice_->updateData(UIImages::texture("owned-btn"));
        break;
    case State::Usable:
        choice_->updateData(UIImages::texture("use-btn"));
        choice_->setAction([this] { runDeal(Deal::Equip); });
        break;
    }
}

void StandartCueComponent::setExtraComponentsPositions() {
    CueShopRow::setExtraComponentsPositions();
    const float w = choice_->width(), h = choice_->height();
    choice_->setPosition(trailingX(w), std::floor((HEIGHT - h) / 2));
}

void StandartCueComponent::dispose() {
    detachAction();
    CueShopRow::dispose();
}
