/*
 * Builds a fixed-size award card in one go: the constructor creates the pictures, the stats and
 * three texts, places them by hand and adds them from back to front. Nothing is laid out again
 * later, so the language direction read at the start decides the mirroring for the card's whole
 * life. A one-time stage listener plays the sound, and dispose() withdraws it before the base
 * class tears down.
 */
#include "ui/endgame/ShardsAward.h"

#include <cmath>
#include <string>

#include "App.h"
#include "lang/LanguageManager.h"
#include "platform/display/DisplayEvents.h"
#include "ui/UITheme.h"
#include "ui/component/UIImages.h"

namespace {
// Rounds down so that centring pivots stay on whole units: a width of 25 gives 12, not 12.5.
float half(float v) { return std::floor(v / 2); }
MyLabelPtr label(const std::string& text, const platform::TextFormat& format) {
    auto l = MyLabel::create(text);
    l->style(format);
    l->setTouchable(false);
    // Validated here because the constructor reads width() right afterwards to work out the
    // pivots.
    l->validate();
    return l;
}
} // namespace

ShardsAward::ShardsAward(const CueDataModel& cue, std::int32_t shardsDelta, std::int32_t shards) : cueId_(cue.id) {
    const auto& d = uiDirection();
    const bool rtl = d.orientation < 0;
    const auto& s = App::_I_().languages->STRINGS();

    background_ = UIImages::plate("shards-bg", WIDTH - 2, HEIGHT - 2);
    background_->setPosition(0, 2);
    addChild(background_);
    glow_ = UIImages::image("shards-glow");
    // The pivot is the middle of the bottom edge, so the glow rises from the point where the cue
    // is centred.
    glow_->setPivot(half(glow_->width()), glow_->height());
    glow_->setBlendMode(platform::BlendMode::Add);
    glow_->setTouchable(false);
    glow_->setPosition(446, 114);
    addChild(glow_);
    cue_ = UIImages::image("cue-" + std::to_string(cue.id));
    cue_->alignPivotToCenter();
    cue_->setScale(1.66f);
    // Only the x scale turns negative, which mirrors the cue without turning it upside down.
    if (rtl) cue_->setScaleX(-1.66f);
    cue_->setTouchable(false);
    cue_->setPosition(446, 114);
    addChild(cue_);

    rare_ = UIImages::image("rare");
    rare_->setPivot(rare_->width(), 0);
    rare_->setPosition(WIDTH, 0);
    rare_->setTouchable(false);
    addChild(rare_);
    // The frame stands 2 past the plate above and to the right so that the
    // mark, in the frame's corner, rides over the plate's corner.
    declareOverlap(rare_, background_);

    stats_ = CueStatsComponent::create();
    stats_->updateData(cue);
    // Right to left the pivot moves to the right edge, so 252 is where the stats end; left to
    // right 641 is where they begin.
    stats_->setPivot(rtl ? stats_->width() : 0, 0);
    stats_->setPosition(rtl ? 252 : 641, STATS_TOP);
    addChild(stats_);

    // The texts last, so they draw in one batch.
    name_ = label(cue.name ? *cue.name : std::string(), UITheme::TEXT_FORMAT_25);
    const float cueHalf = half(cue_->width());
    // Starts where the cue picture starts.
    name_->setPivot(rtl ? name_->width() : 0, 0);
    name_->setPosition(rtl ? 446 + cueHalf : 446 - cueHalf, 159);
    addChild(name_);

    won_ = label(std::to_string(shardsDelta) + s.shardsCapitals, UITheme::TEXT_FORMAT_30);
    won_->setPivot(half(won_->width()), 0);
    won_->setPosition(446, 42);
    addChild(won_);

    const std::string owned = std::to_string(shards) + "/" + std::to_string(cue.shardsNeeded);
    const std::string first = rtl ? owned + s.shards : s.shards + owned;
    requirements_ = label(first + "\n" + s.level + std::to_string(cue.levelRequired), UITheme::TEXT_FORMAT_15);
    requirements_->textHorizontalAlign("center");
    // The alignment changed after label() had validated the text, so it is validated again before
    // its width sets the pivot.
    requirements_->validate();
    requirements_->setPivot(half(requirements_->width()), 0);
    requirements_->setPosition(rtl ? 78 : 815, STATS_TOP);
    addChild(requirements_);

    // A tap anywhere on the card belongs to the box behind it.
    setTouchable(false);
    stageListener_ = addOnceListener(platform::DisplayEvents::ADDED_TO_STAGE, [](platform::Event&) {
        if (App::hasInstance() && App::_I_().sounds) App::_I_().sounds->playShardsWin();
    });
}

void ShardsAward::dispose() {
    if (stageListener_) removeEventListener(stageListener_);
    stageListener_ = 0;
    platform::Container::dispose();
}
