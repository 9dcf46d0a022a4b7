#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/display/Container.h"
#include "platform/display/Quad.h"
#include "ui/popups/BasePopup.h"
#include "ui/popups/IPopupController.h"
#include "ui/popups/IQuickPopups.h"
#include "ui/popups/PopUpObject.h"

class LoadingIndicator;
class NotificationPopup;
class ConfirmationPopup;

// A popup class: how to make one with no arguments, and the test of
// whether a popup is of that class or of a class derived from it.
struct PopupClass {
    std::function<BasePopupPtr()> make;
    std::function<bool(const BasePopup&)> isInstance;
    template <class T>
    static PopupClass of() {
        PopupClass c;
        if constexpr (std::is_default_constructible_v<T>)
            c.make = [] { return std::static_pointer_cast<BasePopup>(std::make_shared<T>()); };
        c.isInstance = [](const BasePopup& p) { return dynamic_cast<const T*>(&p) != nullptr; };
        return c;
    }
};

// `App.popups`: the stack of shown popups, the waiting queue, the loading
// slot, and the shortcuts.
class PopupController : public IPopupController, public IQuickPopups,
                        public std::enable_shared_from_this<PopupController> {
public:
    using Action = std::function<void()>;
    using QueueEntry = std::variant<BasePopupPtr, PopUpObjectPtr, PopupClass>;

    PopupController() = default;
    // The application's controller (null when `App.popups` is something else).
    static std::shared_ptr<PopupController> instance();

    void setParentSprite(std::shared_ptr<platform::Container> parent) { layer_ = std::move(parent); }
    const std::shared_ptr<platform::Container>& parentSprite() const { return layer_; }

    void showPopupInstance(const BasePopupPtr& popup);
    void showPopup(const PopupClass& popupClass);
    void showPopupInstanceAt(const BasePopupPtr& popup, const std::shared_ptr<platform::Container>& parent);
    void showPopupAt(const PopupClass& popupClass, const std::shared_ptr<platform::Container>& parent);
    void showPopupObject(const PopUpObjectPtr& popupObj);
    void showPopupQueue(const std::vector<QueueEntry>& popupsQueue);
    void addPopupInstanceToQueue(const BasePopupPtr& popup);

    void removePopup(const BasePopupPtr& popup, Action finishCallback = nullptr);
    void removePopupObject(const PopUpObjectPtr& popupObj, Action finishCallback = nullptr);
    void removeTopPopup(Action finishCallback = nullptr);
    void removeAllPopups();

    bool isPopupInstanceDisplayed(const BasePopupPtr& popup) const;
    bool isPopupInstanceOfClassDisplayed(const PopupClass& popupClass) const;
    template <class T>
    bool isPopupInstanceOfClassDisplayed() const {
        return isPopupInstanceOfClassDisplayed(PopupClass::of<T>());
    }

    void showLoadingIndicator(const std::shared_ptr<LoadingIndicator>& loading,
                              const std::shared_ptr<platform::Container>& parent = nullptr);
    void removeLoading();
    const std::shared_ptr<LoadingIndicator>& loading() const { return loading_; }
    void showQuad(const std::shared_ptr<platform::Quad>& quad,
                  const std::shared_ptr<platform::Container>& parent = nullptr);

    // A notification whose OK removes it and then runs onDone at once.
    std::shared_ptr<NotificationPopup> quickAlertPopup(const std::string& msg, const std::string& title = {},
                                                       Action onDone = nullptr);
    // A confirmation whose OK and Cancel remove it, then run onYes or onNo;
    // after its entry the back key answers like Cancel.
    std::shared_ptr<ConfirmationPopup> quickConfirmPopup(const std::string& msg, const std::string& title = {},
                                                         Action onYes = nullptr, Action onNo = nullptr);

    // The current popup: the topmost wrapper whose removal has not begun.
    PopUpObjectPtr current() const;
    const std::vector<PopUpObjectPtr>& stack() const { return stack_; }
    std::size_t waitingCount() const { return queue_.size(); }

    // IPopupController
    void purge() override;
    void showNotification(const std::string& message, const std::string& title, Action onClose) override;
    void showConfirmation(const std::string& message, const std::string& title, Action onOk,
                          Action onCancel) override;
    void showBan(double secondsLeft, const std::string& text) override;
    void showUpdate(Action onClosed) override;
    void showCurrencyRecieved(const std::string& message, const std::string& title,
                              const std::string& iconTextureName) override;
    PopupId showStickyConfirmation(const std::string& message, const std::string& title, Action onOk,
                                   Action onCancel, Action onPurged) override;
    void removePopup(PopupId id, Action onRemoved) override;

    // IQuickPopups
    void quickAlert(const std::string& message, const std::string& title, Action onDone) override;
    void quickConfirm(const std::string& message, const std::string& title, Action onYes, Action onNo,
                      Action onDismissed) override;

private:
    void show(const PopUpObjectPtr& wrapper, const std::shared_ptr<platform::Container>& parent);
    void showNext();
    void removeWrapper(const PopUpObjectPtr& wrapper, Action finishCallback);
    void onDeparted(const PopUpObject* wrapper);
    std::shared_ptr<platform::Container> layer_;
    std::vector<PopUpObjectPtr> stack_;
    std::deque<QueueEntry> queue_;
    std::shared_ptr<LoadingIndicator> loading_;
    // Every indicator shown here, so a purge also takes one whose slot was
    // taken by a newer one.
    std::vector<std::weak_ptr<LoadingIndicator>> shownIndicators_;
    struct Sticky {
        std::weak_ptr<BasePopup> popup;
        Action onPurged;
    };
    std::map<PopupId, Sticky> sticky_;
    PopupId nextId_ = 0;
    std::uint64_t generation_ = 0;
};
