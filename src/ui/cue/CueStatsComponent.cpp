/*
 * Builds four titled bars once, stacked downwards, and afterwards only refills them; titles and
 * values are tied together by nothing but the row index.
 */
#include "ui/cue/CueStatsComponent.h"

#include "App.h"
#include "lang/LanguageManager.h"

CueStatsComponent::CueStatsComponent() {
    // Without an app or its language manager the English titles stand in, so the rows can still be
    // built.
    const bool app = App::hasInstance() && App::_I_().languages;
    const std::array<std::string, 4> titles = app ? std::array<std::string, 4>{App::_I_().languages->STRINGS().force,
                                                                             App::_I_().languages->STRINGS().aim,
                                                                             App::_I_().languages->STRINGS().spin,
                                                                             App::_I_().languages->STRINGS().time}
                                                  : std::array<std::string, 4>{"Force", "Aim", "Spin", "Time"};
    float y = 0;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        rows_[i] = CueStat::create(titles[i]);
        rows_[i]->setY(y);
        addChild(rows_[i]);
        y += rows_[i]->height() + ROW_GAP;
    }
    setTouchable(false);
}

void CueStatsComponent::updateData(const CueDataModel& cueData) {
    // The order must match the titles in the constructor. A force of 7 against the maximum of 10
    // fills 70% of row 0.
    rows_[0]->setValue(cueData.force, MAX_VALUE);
    rows_[1]->setValue(cueData.aim, MAX_VALUE);
    rows_[2]->setValue(cueData.spin, MAX_VALUE);
    rows_[3]->setValue(cueData.time, MAX_VALUE);
}
