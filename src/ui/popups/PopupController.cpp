/*
 * Shows popups one over another, takes them down again and keeps a queue of those that wait.
 * Popups reach the display through show(), which puts the wrapper on stack_, whose back is the
 * topmost, and into a container. removeWrapper() marks the wrapper, lets its exit run and only
 * then unstacks and disposes of it. The departure callback set in show() leads to onDeparted(),
 * which tells a sticky dialog's owner and brings on the next queued popup. purge() takes
 * everything down without exits and raises generation_, so that exit callbacks still pending do
 * nothing.
 */
#include "ui/popups/PopupController.h"

#include <algorithm>

#include "App.h"
#include "Log.h"
#include "ui/component/LoadingIndicator.h"
#include "ui/popups/BanPopup.h"
#include "ui/popups/ConfirmationPopup.h"
#include "ui/popups/CurrencyRecievedPopup.h"
#include "ui/popups/NotificationPopup.h"
#include "ui/popups/UpdatePopup.h"

std::shared_ptr<PopupController> PopupController::instance() {
    if (!App::hasInstance()) return nullptr;
    return std::dynamic_pointer_cast<PopupController>(App::_I_().popups);
}

// The controller must be owned by a shared_ptr, or weak_from_this() is empty and the callback does
// nothing. The callback takes the wrapper as a raw pointer because the wrapper itself keeps the
// callback, and a strong pointer would keep it alive for good. With neither a parent nor a layer
// the popup still goes on stack_ and counts as displayed.
void PopupController::show(const PopUpObjectPtr& wrapper, const std::shared_ptr<platform::Container>& parent) {
    std::weak_ptr<PopupController> self = weak_from_this();
    const PopUpObject* raw = wrapper.get();
    wrapper->onDeparture([self, raw] {
        if (auto c = self.lock()) c->onDeparted(raw);
    });
    stack_.push_back(wrapper);
    if (parent) parent->addChild(wrapper);
    else if (layer_) layer_->addChild(wrapper);
    else Log::e("PopupController: no popups layer; the popup is not displayed");
}

void PopupController::showPopupInstance(const BasePopupPtr& popup) {
    if (!popup) return;
    show(PopUpObject::create(popup), nullptr);
}

void PopupController::showPopup(const PopupClass& popupClass) {
    if (popupClass.make) showPopupInstance(popupClass.make());
}

void PopupController::showPopupInstanceAt(const BasePopupPtr& popup,
                                          const std::shared_ptr<platform::Container>& parent) {
    if (!popup) return;
    show(PopUpObject::create(popup), parent);
}

void PopupController::showPopupAt(const PopupClass& popupClass, const std::shared_ptr<platform::Container>& parent) {
    if (popupClass.make) showPopupInstanceAt(popupClass.make(), parent);
}

void PopupController::showPopupObject(const PopUpObjectPtr& popupObj) {
    if (popupObj) show(popupObj, nullptr);
}

void PopupController::showPopupQueue(const std::vector<QueueEntry>& popupsQueue) {
    if (popupsQueue.empty()) return;
    // Only waiting entries count here, not popups on display. With nothing waiting, {A, B, C}
    // shows A at once and leaves B and C queued; otherwise the new entries line up behind the old
    // ones.
    const bool idle = queue_.empty();
    for (const auto& e : popupsQueue) queue_.push_back(e);
    if (idle) showNext();
}

void PopupController::addPopupInstanceToQueue(const BasePopupPtr& popup) {
    if (!popup) return;
    const bool idle = queue_.empty();
    queue_.push_back(popup);
    if (idle) showNext();
}

// Takes entries from the front until one yields a popup. A null pointer, a class without make and
// a make that returns null are dropped, so an empty entry does not stall the queue. A class entry
// builds its popup only when its turn comes.
void PopupController::showNext() {
    while (!queue_.empty()) {
        QueueEntry e = std::move(queue_.front());
        queue_.pop_front();
        PopUpObjectPtr wrapper;
        if (auto* p = std::get_if<BasePopupPtr>(&e)) {
            if (*p) wrapper = PopUpObject::create(*p);
        } else if (auto* o = std::get_if<PopUpObjectPtr>(&e)) {
            wrapper = *o;
        } else if (auto* c = std::get_if<PopupClass>(&e)) {
            if (c->make)
                if (auto made = c->make()) wrapper = PopUpObject::create(made);
        }
        if (!wrapper) continue;
        // onDeparted() reads this mark to know that the next entry is due, so it is set before the
        // popup is shown.
        wrapper->fromQueue = true;
        show(wrapper, nullptr);
        return;
    }
}

void PopupController::onDeparted(const PopUpObject* wrapper) {
    // A popup that left the display with its screen leaves the stack too, so
    // removing it later does nothing; a removal under way ends there, as its
    // exit animation stopped with the departure.
    auto it = std::find_if(stack_.begin(), stack_.end(), [wrapper](const auto& w) { return w.get() == wrapper; });
    bool fromQueue = false;
    if (it != stack_.end()) {
        fromQueue = (*it)->fromQueue;
        stack_.erase(it);
    } else {
        // removeWrapper() and purge() unstack a wrapper before taking it off the display, so it is
        // not found above and the mark is read from the wrapper, which they still hold.
        fromQueue = wrapper->fromQueue;
    }
    // A dialog whose owner waits for it and that went some other way (all
    // popups taken down, its screen gone) tells the owner it is gone.
    for (auto s = sticky_.begin(); s != sticky_.end(); ++s) {
        if (s->second.popup.lock() != wrapper->popup()) continue;
        // The entry goes before the callback runs, so the owner can open or remove another sticky
        // dialog from inside it.
        auto gone = std::move(s->second.onPurged);
        sticky_.erase(s);
        if (gone) gone();
        break;
    }
    if (fromQueue && !queue_.empty()) showNext();
}

// Walks from the top down: in [A, B, C] with C already on its way out, the result is B. Null when
// the stack is empty or every popup in it is leaving.
PopUpObjectPtr PopupController::current() const {
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it)
        if (!(*it)->removing) return *it;
    return nullptr;
}

// finishCallback runs only if this call starts the removal and the exit completes. It is dropped
// when the wrapper is not on the stack, is already leaving, or is purged meanwhile.
void PopupController::removeWrapper(const PopUpObjectPtr& wrapper, Action finishCallback) {
    if (!wrapper) return;
    if (std::find(stack_.begin(), stack_.end(), wrapper) == stack_.end()) return;
    // A second request during the exit starts nothing new.
    if (wrapper->removing) return;
    wrapper->removing = true;
    std::weak_ptr<PopupController> self = weak_from_this();
    const auto generation = generation_;
    std::weak_ptr<PopUpObject> weakWrapper = wrapper;
    wrapper->prepareFinishing([self, weakWrapper, generation, finishCallback] {
        auto c = self.lock();
        auto w = weakWrapper.lock();
        // The exit may end after a purge or after the popup has gone. A changed generation, such
        // as 5 against a captured 4, a dead pointer or a disposed wrapper leaves nothing to do.
        if (!c || !w || c->generation_ != generation || w->isDisposed()) return;
        auto it = std::find(c->stack_.begin(), c->stack_.end(), w);
        if (it == c->stack_.end()) return;
        // Off the stack first, then off the display, then disposed of, while w keeps the wrapper
        // alive. finishCallback comes last and finds the popup gone.
        c->stack_.erase(it);
        w->removeFromParent();
        w->dispose();
        if (finishCallback) finishCallback();
    });
}

void PopupController::removePopup(const BasePopupPtr& popup, Action finishCallback) {
    if (!popup) return;
    for (const auto& w : stack_)
        if (w->sameInstanceOf(popup.get())) {
            removeWrapper(w, std::move(finishCallback));
            return;
        }
}

void PopupController::removePopupObject(const PopUpObjectPtr& popupObj, Action finishCallback) {
    removeWrapper(popupObj, std::move(finishCallback));
}

void PopupController::removeTopPopup(Action finishCallback) {
    if (auto c = current()) removeWrapper(c, std::move(finishCallback));
}

// Removes one popup at a time, the end of each exit starting the next removal. Popups shown in the
// meantime are taken too, because current() is asked afresh each time.
void PopupController::removeAllPopups() {
    auto c = current();
    if (!c) return;
    std::weak_ptr<PopupController> self = weak_from_this();
    removeWrapper(c, [self] {
        if (auto me = self.lock()) me->removeAllPopups();
    });
}

bool PopupController::isPopupInstanceDisplayed(const BasePopupPtr& popup) const {
    if (!popup) return false;
    return std::any_of(stack_.begin(), stack_.end(), [&](const auto& w) { return w->sameInstanceOf(popup.get()); });
}

bool PopupController::isPopupInstanceOfClassDisplayed(const PopupClass& popupClass) const {
    if (!popupClass.isInstance) return false;
    return std::any_of(stack_.begin(), stack_.end(), [&](const auto& w) { return popupClass.isInstance(*w->popup()); });
}

void PopupController::showLoadingIndicator(const std::shared_ptr<LoadingIndicator>& loading,
                                           const std::shared_ptr<platform::Container>& parent) {
    if (!loading) return;
    loading_ = loading;
    // Forgets indicators that are gone or off the display, so the list does not grow with each
    // showing.
    shownIndicators_.erase(std::remove_if(shownIndicators_.begin(), shownIndicators_.end(),
                                          [](const auto& w) {
                                              auto l = w.lock();
                                              return !l || !l->parent();
                                          }),
                           shownIndicators_.end());
    shownIndicators_.push_back(loading);
    if (parent) parent->addChild(loading);
    else if (layer_) layer_->addChild(loading);
}

void PopupController::removeLoading() {
    if (!loading_) return;
    auto l = std::move(loading_);
    loading_ = nullptr;
    l->removeFromParent();
    l->dispose();
}

void PopupController::showQuad(const std::shared_ptr<platform::Quad>& quad,
                               const std::shared_ptr<platform::Container>& parent) {
    if (!quad) return;
    if (parent) parent->addChild(quad);
    else if (layer_) layer_->addChild(quad);
}

// The waiting entries go first, so that a departing popup cannot bring on the next one. An entry
// leaves sticky_ before its onPurged runs, whether in onDeparted() or in the last loop here, so an
// owner is not told twice.
void PopupController::purge() {
    ++generation_;
    // Nothing waiting is shown later.
    std::deque<QueueEntry> waiting = std::move(queue_);
    queue_.clear();
    for (auto& e : waiting) {
        if (auto* p = std::get_if<BasePopupPtr>(&e)) {
            if (*p) (*p)->dispose();
        } else if (auto* o = std::get_if<PopUpObjectPtr>(&e)) {
            if (*o) (*o)->dispose();
        }
    }
    // From the top down, at once: leaving the display stops every exit.
    while (!stack_.empty()) {
        auto w = stack_.back();
        stack_.pop_back();
        w->removeFromParent();
        w->dispose();
    }
    removeLoading();
    for (auto& weak : shownIndicators_)
        if (auto l = weak.lock()) {
            if (l->parent()) {
                l->removeFromParent();
                l->dispose();
            }
        }
    shownIndicators_.clear();
    auto sticky = std::move(sticky_);
    sticky_.clear();
    for (auto& [id, s] : sticky)
        if (s.onPurged) s.onPurged();
}

std::shared_ptr<NotificationPopup> PopupController::quickAlertPopup(const std::string& msg, const std::string& title,
                                                                    Action onDone) {
    // The callback needs the popup, which does not exist until make_shared returns, so it reads it
    // from this holder, filled in just after. The pointer inside is weak, as a popup holding
    // itself strongly would never be freed.
    auto holder = std::make_shared<std::weak_ptr<NotificationPopup>>();
    std::weak_ptr<PopupController> self = weak_from_this();
    auto popup = std::make_shared<NotificationPopup>(msg, title, [self, holder, onDone] {
        auto c = self.lock();
        auto p = holder->lock();
        if (c && p) c->removePopup(std::static_pointer_cast<BasePopup>(p), nullptr);
        if (onDone) onDone();
    });
    *holder = popup;
    showPopupInstance(popup);
    return popup;
}

std::shared_ptr<ConfirmationPopup> PopupController::quickConfirmPopup(const std::string& msg,
                                                                      const std::string& title, Action onYes,
                                                                      Action onNo) {
    auto holder = std::make_shared<std::weak_ptr<ConfirmationPopup>>();
    std::weak_ptr<PopupController> self = weak_from_this();
    // Starts the removal, then runs the action without waiting for the exit; inside the action
    // current() already passes this popup over.
    auto answer = [self, holder](const Action& then) {
        auto c = self.lock();
        auto p = holder->lock();
        if (c && p) c->removePopup(std::static_pointer_cast<BasePopup>(p), nullptr);
        if (then) then();
    };
    auto popup = std::make_shared<ConfirmationPopup>(
        msg, title, [answer, onYes] { answer(onYes); }, [answer, onNo] { answer(onNo); });
    popup->setBackAnswer([answer, onNo] { answer(onNo); });
    *holder = popup;
    showPopupInstance(popup);
    return popup;
}

void PopupController::quickAlert(const std::string& message, const std::string& title, Action onDone) {
    quickAlertPopup(message, title, std::move(onDone));
}

void PopupController::quickConfirm(const std::string& message, const std::string& title, Action onYes, Action onNo,
                                   Action onDismissed) {
    // The back key answers like Cancel; a caller without a Cancel action
    // still hears that the question went away.
    quickConfirmPopup(message, title, std::move(onYes), onNo ? std::move(onNo) : std::move(onDismissed));
}

void PopupController::showNotification(const std::string& message, const std::string& title, Action onClose) {
    quickAlertPopup(message, title, std::move(onClose));
}

void PopupController::showConfirmation(const std::string& message, const std::string& title, Action onOk,
                                       Action onCancel) {
    quickConfirmPopup(message, title, std::move(onOk), std::move(onCancel));
}

void PopupController::showBan(double secondsLeft, const std::string& text) {
    showPopupInstance(BanPopup::create(secondsLeft, text));
}

void PopupController::showUpdate(Action onClosed) {
    auto popup = UpdatePopup::create();
    popup->listenForBackPress = false;
    popup->onClosed = std::move(onClosed);
    showPopupInstance(popup);
}

void PopupController::showCurrencyRecieved(const std::string& message, const std::string& title,
                                           const std::string& iconTextureName) {
    auto holder = std::make_shared<std::weak_ptr<CurrencyRecievedPopup>>();
    std::weak_ptr<PopupController> self = weak_from_this();
    auto popup = std::make_shared<CurrencyRecievedPopup>(message, title, iconTextureName, [self, holder] {
        auto c = self.lock();
        auto p = holder->lock();
        if (c && p) c->removePopup(std::static_pointer_cast<BasePopup>(p), nullptr);
    });
    *holder = popup;
    showPopupInstance(popup);
}

IPopupController::PopupId PopupController::showStickyConfirmation(const std::string& message,
                                                                  const std::string& title, Action onOk,
                                                                  Action onCancel, Action onPurged) {
    // Unlike in quickConfirmPopup(), the controller adds no removal to the two actions: the owner
    // takes the dialog down by its id.
    auto popup = std::make_shared<ConfirmationPopup>(message, title, std::move(onOk), std::move(onCancel));
    popup->listenForBackPress = false;
    // The first id is 1. purge() does not reset the count, so an id kept from before a purge does
    // not match a later dialog.
    const PopupId id = ++nextId_;
    sticky_[id] = Sticky{popup, std::move(onPurged)};
    showPopupInstance(popup);
    return id;
}

// An unknown id, or a dialog no longer displayed, ends the call without onRemoved. Erasing the
// entry before the removal keeps onDeparted() from also running onPurged.
void PopupController::removePopup(PopupId id, Action onRemoved) {
    auto it = sticky_.find(id);
    if (it == sticky_.end()) return;
    auto popup = it->second.popup.lock();
    // The owner now follows this removal itself.
    sticky_.erase(it);
    if (!popup || !isPopupInstanceDisplayed(popup)) return;
    removePopup(popup, std::move(onRemoved));
}
