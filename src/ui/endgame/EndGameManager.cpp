/*
 * Leads the player from the match result through the awards to the way out, one tap or back press
 * at a time. Each run has its own Sequence, and the callbacks hold it and the manager weakly, so a
 * late callback of a replaced run acts on that run's views alone. Taps arrive through the popup
 * wrappers and back presses through one registered handler, and both end in the same methods. The
 * result's wrapper stays up during the awards and is given a new touch callback at each step:
 * showAwards, then nothing, then prepareExit.
 */
#include "ui/endgame/EndGameManager.h"

#include <algorithm>
#include <cstdlib>

#include "App.h"
#include "Log.h"
#include "data/user/UserDataContext.h"
#include "global/Config.h"
#include "platform/anim/FrameClock.h"
#include "platform/display/DisplayEvents.h"
#include "ui/cue/ExpiredCueComponent.h"
#include "ui/endgame/LevelUp.h"
#include "ui/endgame/MatchResultsView.h"
#include "ui/notifications/OverlayManager.h"
#include "ui/popups/PopupController.h"
#include "ui/screen/ScreenController.h"

// What one sequence holds; callbacks of a replaced sequence still act on
// their own views only.
struct EndGameManager::Sequence {
    // A copy, because the awards step reads it long after makeAndShowView has returned.
    MatchEndData data;
    std::shared_ptr<MatchResultsView> stats;
    PopUpObjectPtr statsPopup;
    // The front entry is the one on screen. An entry leaves when its removal has finished, not
    // when it is tapped.
    std::vector<PopUpObjectPtr> popupsQueue;
    // Wrappers whose removal is under way. The pointers are only compared, never followed.
    std::vector<PopUpObject*> closing;
    PopUpObjectPtr cue;
    // 0 means that no handler is held.
    IScreenController::Handle backHandle = 0;
    Stage stage = Stage::Result;
    // These go from false to true once and are never reset; a new run starts with a new Sequence.
    bool awardsShown = false, exited = false, bannerChecked = false;
};

namespace {
// Null without an App or when its overlay is of another type, so callers test the result.
std::shared_ptr<OverlayManager> overlay() {
    return App::hasInstance() ? std::dynamic_pointer_cast<OverlayManager>(App::_I_().overlay) : nullptr;
}
IScreenController* screens() { return App::hasInstance() ? App::_I_().screens.get() : nullptr; }
} // namespace

PopUpObjectPtr EndGameManager::getView() const { return current_ ? current_->statsPopup : nullptr; }
EndGameManager::Stage EndGameManager::stage() const { return current_ ? current_->stage : Stage::None; }
std::vector<PopUpObjectPtr> EndGameManager::queue() const {
    return current_ ? current_->popupsQueue : std::vector<PopUpObjectPtr>{};
}
PopUpObjectPtr EndGameManager::cueBanner() const { return current_ ? current_->cue : nullptr; }

// Clearing the handle even when the screens are gone makes a second call do nothing, so several
// exits can all call this.
void EndGameManager::dropBackHandler(Sequence& s) {
    if (s.backHandle)
        if (auto* sc = screens()) sc->removeOnBackPressCallback(s.backHandle);
    s.backHandle = 0;
}

void EndGameManager::makeAndShowView(const MatchEndData& data) {
    auto popups = PopupController::instance();
    // This check comes before current_ is touched: without a popup stack the earlier sequence
    // stays the current one.
    if (!popups) {
        Log::e("EndGameManager: no popup stack; the match result is not shown");
        return;
    }
    // A sequence still under way gives up the back key to the new one.
    if (current_) dropBackHandler(*current_);
    auto s = std::make_shared<Sequence>();
    current_ = s;
    s->data = data;
    // The view takes the size of the change and gets the sign from isWin: a loss of -12 is passed
    // as 12 and shown as "-12".
    s->stats = MatchResultsView::create(data.isWin, data.xpDelta, std::abs(data.cupsDelta));
    // The manager answers the back key through its own handler, so the view must not listen as
    // well.
    s->stats->listenForBackPress = false;
    s->statsPopup = PopUpObject::create(s->stats);
    std::weak_ptr<EndGameManager> self = weak_from_this();
    std::weak_ptr<Sequence> ws = s;
    // Shared by the tap and the back key; awardsShown makes whichever comes second do nothing.
    auto awards = [self, ws] {
        auto me = self.lock();
        auto seq = ws.lock();
        if (me && seq) me->showAwards(seq);
    };
    s->statsPopup->addOnTouchCallback(awards);
    if (auto* sc = screens()) s->backHandle = sc->addOnBackPressCallback(awards);
    // Whatever removes the result view ends the sequence's hold on the back key.
    s->statsPopup->addEventListener(platform::DisplayEvents::REMOVED_FROM_STAGE, [self, ws](platform::Event&) {
        auto me = self.lock();
        auto seq = ws.lock();
        if (!me || !seq) return;
        me->dropBackHandler(*seq);
        // From here on the other steps return at their first check, also when something other than
        // prepareExit took the view down.
        seq->exited = true;
        seq->stage = Stage::Left;
    });
    popups->showPopupObject(s->statsPopup);
    if (data.hasNewHonors()) {
        auto o = overlay();
        for (std::int32_t id : data.newHonorsIDs) {
            auto honor = App::_I_().config->getHonorById(id);
            if (!honor) {
                Log::ee("EndGameManager: honor $$ is not in the catalogue; no card shown", id);
                continue;
            }
            if (o) o->achievements->showNotification(honor);
        }
    }
    if (auto o = overlay()) o->showTapToContinue();
}

// Wraps a view and puts it in line without showing it; showAwards hands over the whole line at
// once.
PopUpObjectPtr EndGameManager::queued(const std::shared_ptr<Sequence>& s, BasePopupPtr view) {
    view->listenForBackPress = false;
    auto wrapper = PopUpObject::create(std::move(view));
    std::weak_ptr<EndGameManager> self = weak_from_this();
    std::weak_ptr<Sequence> ws = s;
    // The wrapper keeps this callback, so a strong reference to itself in it would keep the
    // wrapper alive for good.
    std::weak_ptr<PopUpObject> ww = wrapper;
    wrapper->addOnTouchCallback([self, ws, ww] {
        auto me = self.lock();
        auto seq = ws.lock();
        auto w = ww.lock();
        if (me && seq && w) me->popupTouched(seq, w);
    });
    s->popupsQueue.push_back(wrapper);
    return wrapper;
}

void EndGameManager::showAwards(const std::shared_ptr<Sequence>& s) {
    if (s->awardsShown || s->exited) return;
    s->awardsShown = true;
    // The old handler goes before the new handle is stored; otherwise its handle would be
    // overwritten and it could no longer be removed.
    dropBackHandler(*s);
    std::weak_ptr<EndGameManager> self = weak_from_this();
    std::weak_ptr<Sequence> ws = s;
    if (auto* sc = screens())
        s->backHandle = sc->addOnBackPressCallback([self, ws] {
            auto me = self.lock();
            auto seq = ws.lock();
            if (me && seq) me->removeDisplayedPopup(seq);
        });
    // The wall still swallows taps; they do nothing for now.
    s->statsPopup->addOnTouchCallback([] {});
    // The order of queueing is the order of showing: the box first, then the level-up.
    if (s->data.hasBoxRewards()) queued(s, BoxAward::create(*s->data.boxRewards, random_));
    if (s->data.leveledUp) {
        const auto& user = App::_I_().user->userData();
        queued(s, LevelUp::create(user ? static_cast<int>(user->level) : 0));
    }
    // A win with a box and a level-up has two entries and goes to Awards; a loss with neither is
    // ready to leave at once.
    s->stage = s->popupsQueue.empty() ? Stage::ReadyToLeave : Stage::Awards;
    // The box and the level-up are centred where the result's ribbon and
    // badge stand: the result steps back behind its wall while they are up
    // and shows again for the leave.
    if (!s->popupsQueue.empty()) s->stats->setVisible(false);
    // With awards waiting this returns at its first check. With none it arms the exit tap here,
    // since no closing card will do it later.
    showExpiredCue(s);
    if (!s->popupsQueue.empty())
        if (auto popups = PopupController::instance()) {
            std::vector<PopupController::QueueEntry> copy(s->popupsQueue.begin(), s->popupsQueue.end());
            popups->showPopupQueue(copy);
        }
}

// Closes one award card, for a tap as well as for the back key. The queue changes only in the
// removal callback, so until then the stage stays Awards and the closing list turns further taps
// away.
void EndGameManager::popupTouched(const std::shared_ptr<Sequence>& s, const PopUpObjectPtr& wrapper) {
    auto popups = PopupController::instance();
    if (!popups || s->exited) return;
    // Closed once; and only once it is on screen.
    if (std::find(s->closing.begin(), s->closing.end(), wrapper.get()) != s->closing.end()) return;
    // A level-up still waiting behind the box, for example, cannot be closed ahead of its turn.
    if (!popups->isPopupInstanceDisplayed(wrapper->popup())) return;
    s->closing.push_back(wrapper.get());
    std::weak_ptr<EndGameManager> self = weak_from_this();
    std::weak_ptr<Sequence> ws = s;
    PopUpObject* raw = wrapper.get();
    popups->removePopupObject(wrapper, [self, ws, raw] {
        auto me = self.lock();
        auto seq = ws.lock();
        if (!me || !seq) return;
        auto& q = seq->popupsQueue;
        q.erase(std::remove_if(q.begin(), q.end(), [raw](const PopUpObjectPtr& p) { return p.get() == raw; }), q.end());
        seq->closing.erase(std::remove(seq->closing.begin(), seq->closing.end(), raw), seq->closing.end());
        // With a box and a level-up, the first removal leaves one entry and changes nothing here;
        // the second empties the queue and brings the result back.
        if (q.empty() && !seq->exited) {
            seq->stage = Stage::ReadyToLeave;
            seq->stats->setVisible(true);
        }
        // Called after each card, but it gets past its first check only when the queue is empty.
        me->showExpiredCue(seq);
    });
}

// Does two things once the awards are over: makes a tap on the result leave, and shows the banner
// if the cue in use has run out. bannerChecked keeps both to a single time.
void EndGameManager::showExpiredCue(const std::shared_ptr<Sequence>& s) {
    if (!s->popupsQueue.empty() || s->exited || s->bannerChecked) return;
    s->bannerChecked = true;
    std::weak_ptr<EndGameManager> self = weak_from_this();
    std::weak_ptr<Sequence> ws = s;
    // Armed before the cue checks, because those return early and would leave the player without a
    // tap to get out.
    s->statsPopup->addOnTouchCallback([self, ws] {
        auto me = self.lock();
        auto seq = ws.lock();
        if (me && seq) me->prepareExit(seq);
    });
    const auto& user = App::_I_().user->userData();
    if (!user) return;
    // The first cue never expires; a cue without a charge entry does not count.
    const std::int32_t cueCrr = user->cueCrr;
    if (cueCrr == 1) return;
    auto it = user->cues.find(cueCrr);
    if (it == user->cues.end() || it->second != 0) return;
    auto banner = ExpiredCueComponent::create(cueCrr);
    banner->listenForBackPress = false;
    // Kept so that the exit can take down this very banner later.
    s->cue = PopUpObject::create(banner);
    if (auto popups = PopupController::instance()) popups->showPopupObject(s->cue);
}

// A back press acts like a tap on the front card, or leaves when no card is left. While the front
// card is closing, the press has no effect.
void EndGameManager::removeDisplayedPopup(const std::shared_ptr<Sequence>& s) {
    if (s->popupsQueue.empty()) prepareExit(s);
    else popupTouched(s, s->popupsQueue.front());
}

void EndGameManager::prepareExit(const std::shared_ptr<Sequence>& s) {
    if (s->exited) return;
    dropBackHandler(*s);
    if (auto o = overlay()) o->removeTapToContinue();
    auto popups = PopupController::instance();
    // Removing the result view marks the sequence left (its listener).
    if (popups) popups->removePopupObject(s->statsPopup);
    // Set here as well as in the listener, so the sequence counts as left even when there was no
    // popup stack to remove the view.
    s->exited = true;
    s->stage = Stage::Left;
    if (auto sc = ScreenController::instance(); sc && sc->isGameScreen()) sc->goBack();
    if (!s->cue) return;
    // Only this sequence's banner goes, whatever came after it.
    std::weak_ptr<PopUpObject> banner = s->cue;
    // The banner outlives the result and stays 5 seconds counted from the exit, not from when it
    // appeared. The weak reference lets it go earlier by other means.
    platform::FrameClock::main().delayCall(
        [banner] {
            auto b = banner.lock();
            auto c = PopupController::instance();
            if (b && c) c->removePopupObject(b);
        },
        BANNER_STAY, banner);
}
