#pragma once
#include <array>
#include <memory>
#include <vector>

#include "platform/display/Container.h"
#include "platform/display/Point.h"
#include "platform/display/Quad.h"
#include "platform/display/Rectangle.h"
#include "ui/tournament/FloatyLabel.h"
#include "ui/tournament/PairSpritePool.h"
#include "ui/tournament/ShadowLabel.h"
#include "ui/tournament/SlotView.h"

class TournamentData;

// The bracket board: a tall board of round rows, the first round at the
// bottom and the final at the top, scrolled vertically by an offset
// (`scrollRound`, between `scrollBoundDown` and 0) and sideways by one ratio
// shared by all rows (`scrollMatch`, 0 puts every row's first slot at the
// view's centre, 1 its last). A touch movement becomes a speed that carries
// on after release and dies away; only the slots that overlap the view hold
// a drawing, borrowed from a pool. The board is not mirrored for right to
// left. It lays itself out only while something moves.
class Scroller : public platform::Container {
public:
    static constexpr double TWEEN_SECONDS = 0.95;
    static constexpr double HIGHLIGHT_ALPHA = 0.1;
    static constexpr double HIGHLIGHT_PULSE = 0.025;
    static constexpr std::uint32_t FINAL_COLOR = 0xFFC001;
    static constexpr std::array<int, 8> XP_BONUS{4, 4, 4, 7, 7, 10, 10, 50};

    static std::shared_ptr<Scroller> create();
    // Builds the board for the model; `topLimit` is the height of what covers
    // the view's top (the title bar), under which the floating band stays.
    void initialize(std::shared_ptr<TournamentData> model, float topLimit);
    // Once a frame.
    void advanceTime(double seconds);
    // After an answer was applied to the model.
    void onDataUpdated();
    // After `viewBounds` changed.
    void onSizeUpdated();
    // A touch movement (already reduced to one axis) from the touch's start point on the board.
    void scroll(float dx, float dy, platform::Point start);
    void haltScroll();
    // Brings slot `index` of round `round` into view; outside the bracket,
    // the first round centred.
    void tweenToIndex(int round, int index);
    void tweenScrollTo(double offset, double ratio);
    void setScrollTo(double offset, double ratio);
    // The layout pass.
    void revalidate();
    void dispose() override;

    std::shared_ptr<FloatyLabel> breakTimeFloaty;
    // The visible rectangle in board units, set by the screen.
    platform::Rectangle viewBounds{0, 0, 1280, 720};

    // Geometry.
    double rowY(int round) const;
    static double slotX(int index);
    double lastSlotX(int round) const;
    double scrollBoundUp() const { return scrollBoundUp_; }
    double scrollBoundDown() const { return scrollBoundDown_; }
    double scrollRound() const { return scrollRound_; }
    double scrollMatch() const { return scrollMatch_; }
    double speedX() const { return speedX_; }
    double speedY() const { return speedY_; }
    bool isDirty() const { return dirty_; }
    bool isTweening() const { return tweening_; }
    // The visible part (0 to 1) of a rectangle in the view.
    static float visibilityOf(const platform::Rectangle& slot, const platform::Rectangle& view);

    const SlotView* slotView(int round, int index) const;
    const PairSpritePool& pool() const { return pool_; }
    const std::shared_ptr<platform::Container>& layer() const { return layer_; }
    const std::shared_ptr<platform::Quad>& highlight() const { return highlight_; }
    const std::vector<std::shared_ptr<ShadowLabel>>& titles() const { return titles_; }
    const std::vector<std::shared_ptr<ShadowLabel>>& xpLabels() const { return xpLabels_; }

private:
    void computeLimits();
    int slotOrdinal(int round, int index) const;

    std::shared_ptr<TournamentData> model_;
    float topLimit_ = 0;
    float viewCentreX_ = 640;
    double scrollRound_ = 0, scrollMatch_ = 0;
    double scrollBoundUp_ = 0, scrollBoundDown_ = 0;
    double speedX_ = 0, speedY_ = 0;
    bool dirty_ = false;
    double age_ = 0;
    bool tweening_ = false;
    double tweenElapsed_ = 0, tweenFromOffset_ = 0, tweenFromRatio_ = 0, tweenToOffset_ = 0, tweenToRatio_ = 0;

    std::vector<SlotView> slots_;
    std::vector<int> roundStart_;  // the ordinal of each round's first slot
    PairSpritePool pool_;
    std::shared_ptr<platform::Quad> highlight_;
    std::shared_ptr<platform::Container> layer_;
    std::vector<std::shared_ptr<ShadowLabel>> titles_, xpLabels_;
};
