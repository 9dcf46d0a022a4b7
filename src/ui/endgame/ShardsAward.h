#pragma once
#include <cstdint>
#include <memory>

#include "data/model/CueDataModel.h"
#include "platform/display/Container.h"
#include "platform/display/Image.h"
#include "ui/component/MyLabel.h"
#include "ui/cue/CueStatsComponent.h"

// One card of the reward box: the shards won of a cue, with the cue, its
// stats and what it needs. Plays the shards sound when it first comes up.
class ShardsAward : public platform::Container {
public:
    static constexpr float WIDTH = 893;
    static constexpr float HEIGHT = 229;
    // The top of the stat rows and of the requirements beside them: four rows
    // of 15-size titles, 3 apart, end inside the card's bottom border.
    static constexpr float STATS_TOP = 136;

    // The cue comes from the catalogue; callers skip a cue it lacks.
    ShardsAward(const CueDataModel& cue, std::int32_t shardsDelta, std::int32_t shards);
    static std::shared_ptr<ShardsAward> create(const CueDataModel& cue, std::int32_t shardsDelta, std::int32_t shards) {
        return std::make_shared<ShardsAward>(cue, shardsDelta, shards);
    }
    float width() override { return WIDTH; }
    float height() override { return HEIGHT; }
    void dispose() override;

    std::uint32_t cueId() const { return cueId_; }
    const MyLabelPtr& nameLabel() const { return name_; }
    const MyLabelPtr& shardsLabel() const { return won_; }
    const MyLabelPtr& requirementsLabel() const { return requirements_; }
    const std::shared_ptr<platform::Image>& cuePicture() const { return cue_; }
    const std::shared_ptr<platform::Image>& rareMark() const { return rare_; }
    const CueStatsComponentPtr& stats() const { return stats_; }

private:
    std::uint32_t cueId_;
    std::shared_ptr<platform::Image> background_, glow_, cue_, rare_;
    MyLabelPtr name_, won_, requirements_;
    CueStatsComponentPtr stats_;
    platform::ListenerHandle stageListener_ = 0;
};
using ShardsAwardPtr = std::shared_ptr<ShardsAward>;
