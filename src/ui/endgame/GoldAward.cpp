/*
 * Builds the complete card in the constructor, adding the children from back to front: plate,
 * glow, amount, packs. The gold sound waits for the card to reach the stage, so a card made ahead
 * of time stays silent, and dispose() takes that listener back.
 */
#include "ui/endgame/GoldAward.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "App.h"
#include "lang/LanguageManager.h"
#include "platform/display/DisplayEvents.h"
#include "ui/UITheme.h"
#include "ui/component/UIImages.h"

GoldAward::GoldAward(std::int32_t goldDelta) {
    background_ = UIImages::plate("shards-bg", WIDTH, HEIGHT);
    background_->setPosition(0, 0);
    addChild(background_);
    glow_ = UIImages::image("shards-glow");
    glow_->setPivot(std::floor(glow_->width() / 2), glow_->height());
    glow_->setBlendMode(platform::BlendMode::Add);
    glow_->setTouchable(false);
    glow_->setPosition(215, 104);
    addChild(glow_);
    title_ = MyLabel::create(std::to_string(goldDelta) + App::_I_().languages->STRINGS().gold);
    title_->style(UITheme::TEXT_FORMAT_30);
    title_->setTouchable(false);
    // The label is laid out first because the pivot below needs its final width.
    title_->validate();
    title_->setPivot(std::floor(title_->width() / 2), 0);
    title_->setPosition(215, 23);
    addChild(title_);
    // Only the pictures are limited: 8 gold reads 8 in the title but draws 5 packs, and zero or
    // less draws none.
    const int n = std::clamp(goldDelta, 0, MAX_IMAGES);
    for (int i = 0; i < n; ++i) {
        auto pack = UIImages::image("goldPack-1");
        pack->setPivot(0, pack->height());
        // Packs stand 135 apart around a fixed middle: one sits at x 165, three at 30, 165 and
        // 300. Five run from -105 to 435, past both card edges.
        pack->setPosition(static_cast<float>(30 + (i + 1.5 - n / 2.0) * 135), 179);
        pack->setTouchable(false);
        addChild(pack);
        packs_.push_back(pack);
    }
    // A tap anywhere on the card belongs to the box behind it.
    setTouchable(false);
    stageListener_ = addOnceListener(platform::DisplayEvents::ADDED_TO_STAGE, [](platform::Event&) {
        if (App::hasInstance() && App::_I_().sounds) App::_I_().sounds->playGoldWin();
    });
}

void GoldAward::dispose() {
    if (stageListener_) removeEventListener(stageListener_);
    stageListener_ = 0;
    platform::Container::dispose();
}
