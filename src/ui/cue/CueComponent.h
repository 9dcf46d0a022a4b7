#pragma once
#include <memory>
#include <optional>

#include "data/model/CueDataModel.h"
#include "data/model/UserCueDataModel.h"
#include "platform/display/Container.h"
#include "platform/display/Image.h"
#include "ui/component/CueContainer.h"
#include "ui/component/MyLabel.h"
#include "ui/cue/CueStatsComponent.h"

// The base of every cue card: background, cue picture, name and stat bars.
// Built in two steps (`make`) so that the build's hooks run on the complete
// card, the subclass's versions in force. Subclasses fix the card's size and
// add their parts through the hooks; each override calls the base first.
class CueComponent : public platform::Container {
public:
    static constexpr float MARGIN = 14;
    static constexpr float NAME_WIDTH = 420;
    static constexpr float NAME_HEIGHT = 28;

    template <class T, class... Args>
    static std::shared_ptr<T> make(Args&&... args) {
        auto card = std::make_shared<T>(std::forward<Args>(args)...);
        card->build();
        return card;
    }

    // Shows another cue. `cues` holds the charges by cue id for the
    // subclasses; the base does not read it. A subclass updates its own parts
    // first and calls this last, which lays the card out again.
    virtual void updateData(const CueDataModel& cueData, const UserCueDataModel& cues);
    void updateOrientation();

    float width() override { return cardWidth_; }
    float height() override { return cardHeight_; }

    const std::optional<CueDataModel>& data() const { return cueData; }
    const std::shared_ptr<platform::Image>& backgroundImage() const { return background; }
    const MyLabelPtr& nameLabel() const { return cueName; }
    const std::shared_ptr<CueContainer>& cuePicture() const { return cue; }
    const CueStatsComponentPtr& statsBlock() const { return stats; }

protected:
    // The cue may be absent: the card then stays hidden until updateData.
    CueComponent(std::optional<CueDataModel> cue, float cardWidth, float cardHeight);

    virtual void initializeComponents();
    virtual void updateComponentsOrientation();
    virtual void setExtraComponentsPositions() {}

    std::optional<CueDataModel> cueData;
    std::shared_ptr<platform::Image> background;
    MyLabelPtr cueName;
    std::shared_ptr<CueContainer> cue;
    CueStatsComponentPtr stats;
    float cardWidth_ = 0, cardHeight_ = 0;

private:
    void build();
    void layout();
};
using CueComponentPtr = std::shared_ptr<CueComponent>;
