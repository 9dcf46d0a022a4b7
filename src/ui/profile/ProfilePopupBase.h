#pragma once
#include <memory>

#include "data/model/PublicUserDataModel.h"
#include "data/model/UserCueDataModel.h"
#include "platform/display/Image.h"
#include "ui/component/MyLabel.h"
#include "ui/component/MyTextureButton.h"
#include "ui/popups/BasePopup.h"

class CupsComponent;
class HonorsPanel;
class PrivatePlayerProfileUI;
class ProfileCueComponent;
class ProfileStats;

// What the own and the public profile popups share: the plate, the profile
// block at the top of the leading half, the statistics, the cue card at the
// bottom, the cups over the honors on the trailing half and the close
// button; the drop in from above and the lift out.
class ProfilePopupBase : public BasePopup {
public:
    static constexpr float WIDTH = 901, HEIGHT = 607;
    static constexpr float MARGIN = 30;

    float width() override { return WIDTH; }
    float height() override { return HEIGHT; }
    void updateOrientation() override;
    void finish(Callback finishedCallback) override;
    void dispose() override;

    bool disposed() const { return disposed_; }
    const std::shared_ptr<PrivatePlayerProfileUI>& profilePanel() const { return profile_; }
    const std::shared_ptr<ProfileStats>& stats() const { return stats_; }
    const std::shared_ptr<ProfileCueComponent>& cueCard() const { return cue_; }
    const std::shared_ptr<CupsComponent>& cups() const { return cups_; }
    const std::shared_ptr<HonorsPanel>& honors() const { return honors_; }
    const MyTextureButtonPtr& closeButton() const { return close_; }

protected:
    explicit ProfilePopupBase(bool editable);

    // Every shared part shows the player; the cue card only when the
    // catalogue knows the cue (it keeps what it showed otherwise).
    void showRecord(const PublicUserDataModel& user, const UserCueDataModel& charges);
    // Places the shared parts; subclasses place theirs after calling it.
    virtual void layout();
    // x of something `lead` units from the leading edge and `w` wide.
    static float at(float lead, float w);

    void playEnterAnimation(Callback finishCallback) override;
    void playExitAnimation(Callback callback) override;

    bool disposed_ = false;
    std::shared_ptr<platform::Image> background_;
    std::shared_ptr<PrivatePlayerProfileUI> profile_;
    MyLabelPtr cueTitle_;
    std::shared_ptr<ProfileStats> stats_;
    std::shared_ptr<ProfileCueComponent> cue_;
    std::shared_ptr<CupsComponent> cups_;
    std::shared_ptr<HonorsPanel> honors_;
    MyTextureButtonPtr close_;
    // Alive while the popup is; answers and listeners hold it weakly.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
