/*
 * Turns two counts into the texts of two titled rows and keeps each label at its end of the row.
 * The constructor makes the labels and places them with empty values; each updateData sets new
 * texts and places them again, because the x of a trailing label depends on its width.
 * updateOrientation only moves labels: the titles are read from the language once, at
 * construction.
 */
#include "ui/profile/ProfileStats.h"

#include <cmath>

#include "App.h"
#include "lang/LanguageManager.h"
#include "ui/UITheme.h"
#include "ui/component/UIImages.h"

namespace {
MyLabelPtr label(const std::string& text, const platform::TextFormat& format, const char* name) {
    auto l = MyLabel::create(text);
    l->setName(name);
    l->style(format);
    l->setTouchable(false);
    return l;
}
} // namespace

ProfileStats::ProfileStats(float width) : width_(width) {
    setName("playerStats");
    setTouchable(false);
    const bool app = App::hasInstance() && App::_I_().languages;
    // A null s marks a missing App or language manager, and each title then takes its English
    // fallback.
    const Strings* s = app ? &App::_I_().languages->STRINGS() : nullptr;
    title_ = label(s ? s->playerStats : "Player Stats", UITheme::TEXT_FORMAT_30, "playerStatsTitle");
    gamesTitle_ = label(s ? s->gameWon : "Games won", UITheme::TEXT_FORMAT_BLUE, "gameWon");
    percentTitle_ = label(s ? s->winPercentage : "Win percentage", UITheme::TEXT_FORMAT_BLUE, "winPercentage");
    gamesValue_ = label("", UITheme::TEXT_FORMAT_30, "gamesValue");
    percentValue_ = label("", UITheme::TEXT_FORMAT_30, "percentValue");
    for (const auto& l : {title_, gamesTitle_, gamesValue_, percentTitle_, percentValue_}) addChild(l);
    updateOrientation();
}

std::string ProfileStats::gamesText(std::int32_t wins, std::int32_t gamesPlayed) {
    return std::to_string(wins) + " / " + std::to_string(gamesPlayed);
}

std::string ProfileStats::percentText(std::int32_t wins, std::int32_t gamesPlayed) {
    // Without this, 0 / 0 would give NaN, and casting NaN to an integer is undefined.
    if (gamesPlayed == 0) return "0%";
    // Multiplying by 100 first keeps whole percentages exact: 12 of 30 is 1200 / 30 = 40. 2 of 3
    // is cut from 66.67 to "66%".
    const double p = 100.0 * static_cast<double>(wins) / static_cast<double>(gamesPlayed);
    return std::to_string(static_cast<long long>(std::trunc(p))) + "%";
}

void ProfileStats::updateData(std::int32_t wins, std::int32_t gamesPlayed) {
    gamesValue_->setText(gamesText(wins, gamesPlayed));
    percentValue_->setText(percentText(wins, gamesPlayed));
    updateOrientation();
}

void ProfileStats::updateOrientation() {
    const auto& d = uiDirection();
    const bool ltr = d.orientation > 0;
    // The width is read only after validate(), as the text may just have changed. In a row 400
    // wide, a leading label of 150 lies at 0 left to right and at 250 right to left; trail swaps
    // the two cases.
    auto lead = [&](const MyLabelPtr& l, float y) {
        l->validate();
        l->setPosition(ltr ? 0 : width_ - l->width(), y);
    };
    auto trail = [&](const MyLabelPtr& l, float y) {
        l->validate();
        l->setPosition(ltr ? width_ - l->width() : 0, y);
    };
    // The rows start at 0, 42 and 84, which fills the 3 * ROW_HEIGHT that height() reports.
    // Another row needs that factor raised too.
    lead(title_, 0);
    lead(gamesTitle_, ROW_HEIGHT);
    trail(gamesValue_, ROW_HEIGHT);
    lead(percentTitle_, 2 * ROW_HEIGHT);
    trail(percentValue_, 2 * ROW_HEIGHT);
}
