#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "billiard/multi/MatchEndData.h"
#include "ui/endgame/BoxAward.h"
#include "ui/popups/PopUpObject.h"

// `App.endGame`: after an online match shows the result (with the honor
// cards and the tap line), then the reward box and the level-up one after
// the other, then the expired-cue banner when the match used the cue up, and
// leaves the match screen. It drives the back key itself.
class EndGameManager : public std::enable_shared_from_this<EndGameManager> {
public:
    enum class Stage { None, Result, Awards, ReadyToLeave, Left };
    static constexpr double BANNER_STAY = 5;

    // The caller has applied the result's user-data changes already. Starts
    // a new sequence, replacing the one before, and returns at once.
    void makeAndShowView(const MatchEndData& data);
    // The result view's wrapper of the current sequence (null before the first).
    PopUpObjectPtr getView() const;

    // The random source of the reward box's shaking (tests fix it).
    void setRandomSource(BoxAward::RandomSource random) { random_ = std::move(random); }

    Stage stage() const;
    // The views still to be shown, the one on screen first.
    std::vector<PopUpObjectPtr> queue() const;
    // The expired-cue banner this sequence showed, if any.
    PopUpObjectPtr cueBanner() const;

private:
    struct Sequence;
    void showAwards(const std::shared_ptr<Sequence>& s);
    void showExpiredCue(const std::shared_ptr<Sequence>& s);
    void popupTouched(const std::shared_ptr<Sequence>& s, const PopUpObjectPtr& wrapper);
    void removeDisplayedPopup(const std::shared_ptr<Sequence>& s);
    void prepareExit(const std::shared_ptr<Sequence>& s);
    void dropBackHandler(Sequence& s);
    PopUpObjectPtr queued(const std::shared_ptr<Sequence>& s, BasePopupPtr view);

    std::shared_ptr<Sequence> current_;
    BoxAward::RandomSource random_;
};
