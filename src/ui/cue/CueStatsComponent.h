#pragma once
#include <array>
#include <memory>

#include "data/model/CueDataModel.h"
#include "platform/display/Container.h"
#include "ui/cue/CueStat.h"

// The four stat bars of a cue (force, aim, spin, time), each out of 10.
class CueStatsComponent : public platform::Container {
public:
    static constexpr double MAX_VALUE = 10;
    static constexpr float ROW_GAP = 3;

    CueStatsComponent();
    static std::shared_ptr<CueStatsComponent> create() { return std::make_shared<CueStatsComponent>(); }
    void updateData(const CueDataModel& cueData);
    // The rows' full width, whatever the bars show.
    float width() override { return rows_[0]->rowWidth(); }

    const std::array<CueStatPtr, 4>& rows() const { return rows_; }

private:
    std::array<CueStatPtr, 4> rows_;
};
using CueStatsComponentPtr = std::shared_ptr<CueStatsComponent>;
