#pragma once
#include <functional>
#include <memory>

#include "platform/display/Quad.h"
#include "ui/hud/BaseHud.h"
#include "ui/screen/BaseScr.h"

class AimMarker;
class CueGraphic;
class DraggerIndicator;
class PocketSelector;
class PoolGame;
class PoolGameInitParams;

// The screen every match is played on. It builds the match from its set-up
// (once the ball pictures are loaded), puts the table overlays and the HUD
// over the table, sizes them from the stage in pixels (it does not scale
// itself), routes the back key to the HUD and hands a finished online match
// to the post-match sequence. It is never kept in history.
class GameScreen : public BaseScr {
public:
    static constexpr float MASK_WIDTH = 1062, MASK_HEIGHT = 580;
    // Pixels per table unit (design height 720) at 4:3 and at 16:9, not
    // clamped beyond them. The table, the ball-return rack beside it and the
    // fine-aim roller at the screen's edge fit side by side: at these scales
    // the rack ends 5 to 8 pixels before the roller.
    static constexpr double TABLE_SCALE_4_3 = 71, TABLE_SCALE_16_9 = 95;
    static double tableScaleFor(double stageWidth, double stageHeight);
    static constexpr double CURTAIN_TIME = 0.4;

    GameScreen();
    ~GameScreen() override;

    // The set-up: a std::shared_ptr<PoolGameInitParams> (or a PoolGameInitParams).
    void setExtraData(const ExtraData& extra) override;
    void initialize() override;
    void onStageResize(const platform::Event* resize = nullptr) override;
    // The back key: the HUD decides; before the match is built (or without
    // a set-up) it goes back one screen.
    void gotoPreviousScreen() override;
    bool countsAsGameScreen() const override { return true; }
    void dispose() override;

    // --- read by the tests
    PoolGame* game() const { return game_.get(); }
    const BaseHudPtr& hud() const { return hud_; }
    const std::shared_ptr<PocketSelector>& pocketSelector() const { return pocketSelector_; }
    const std::shared_ptr<AimMarker>& aimMarker() const { return aimMarker_; }
    const std::shared_ptr<CueGraphic>& cueGraphic() const { return cue_; }
    const std::shared_ptr<DraggerIndicator>& draggerIndicator() const { return dragger_; }
    const std::shared_ptr<platform::Quad>& aimMask() const { return mask_; }
    const std::shared_ptr<platform::Quad>& curtain() const { return curtain_; }
    const std::shared_ptr<PoolGameInitParams>& params() const { return params_; }
    bool waitingForPictures() const { return waiting_; }
    // Pixels per table unit from the last layout.
    double tableScale() const { return tableScale_; }

private:
    void buildMatch();
    void layout();
    void onMatchEnded();
    void onOpponentStatus(platform::Event& e);

    std::shared_ptr<PoolGameInitParams> params_;
    std::unique_ptr<PoolGame> game_;
    BaseHudPtr hud_;
    std::shared_ptr<PocketSelector> pocketSelector_;
    std::shared_ptr<AimMarker> aimMarker_;
    std::shared_ptr<CueGraphic> cue_;
    std::shared_ptr<DraggerIndicator> dragger_;
    std::shared_ptr<platform::Quad> mask_, curtain_;
    std::vector<platform::ListenerHandle> gameListeners_;
    bool waiting_ = false;
    double tableScale_ = 0;
    std::shared_ptr<char> life_ = std::make_shared<char>(0);
};
