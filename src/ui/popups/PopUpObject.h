#pragma once
#include <functional>
#include <memory>

#include "platform/display/Container.h"
#include "platform/display/Quad.h"
#include "ui/popups/BasePopup.h"

// One shown popup: the popup over its modal wall (when modal), shrunk to the
// design area when it is drawn larger. Tells the popup when it first reaches
// the display and when it leaves it.
class PopUpObject : public platform::Container {
public:
    using Callback = std::function<void()>;
    static constexpr double WALL_FADE_TIME = 0.3;

    explicit PopUpObject(BasePopupPtr popup);
    static std::shared_ptr<PopUpObject> create(BasePopupPtr popup) {
        auto o = std::make_shared<PopUpObject>(std::move(popup));
        o->start();
        return o;
    }
    // At the end of the next tap on the wall: forgets the callback, then runs it.
    void addOnTouchCallback(Callback callback = nullptr);
    void prepareFinishing(Callback callback);
    bool sameInstanceOf(const BasePopup* popup) const { return popup_.get() == popup; }
    template <class T>
    bool instanceOfSameClass() const {
        return dynamic_cast<const T*>(popup_.get()) != nullptr;
    }
    const BasePopupPtr& popup() const { return popup_; }
    const std::shared_ptr<platform::Quad>& wall() const { return wall_; }
    // The scale the popup is shown at: 1, or less for a popup larger than the design area.
    float fitScale() const { return frame_ ? frame_->scaleX() : 1; }
    // Runs once, when the wrapper leaves the display (after the popup heard it).
    void onDeparture(Callback cb) { departure_ = std::move(cb); }
    bool hasArrived() const { return arrived_; }
    bool hasDeparted() const { return departed_; }
    void dispose() override;

    // The controller's marks.
    bool removing = false;
    bool fromQueue = false;

private:
    void start();
    void arrive();
    void depart();
    void fitToScreen(float drawnWidth, float drawnHeight);
    BasePopupPtr popup_;
    std::shared_ptr<platform::Container> frame_;
    std::shared_ptr<platform::Quad> wall_;
    Callback departure_;
    platform::ListenerHandle wallTouch_ = 0;
    bool arrived_ = false, departed_ = false;
};
using PopUpObjectPtr = std::shared_ptr<PopUpObject>;
