/*
 * Makes a popup plate with a close button for a given record and removes it when the button is
 * pressed or the app changes screen. The constructor does all the setting up, and open then passes
 * the popup to the popup controller to be shown. The screen subscription can end in several ways,
 * by the event itself, finish, dispose or the destructor, and all of them go through
 * stopListening.
 */
#include "ui/profile/PublicPlayerProfilePopup.h"

#include <cmath>

#include "App.h"
#include "AppEventDispatcher.h"
#include "data/user/UserDataContext.h"
#include "platform/controls/Button.h"
#include "ui/component/UIImages.h"
#include "ui/popups/PopupController.h"

// A null record is replaced by a default one, so userData_ can be read without a null check, as
// isOwnProfile does.
PublicPlayerProfilePopup::PublicPlayerProfilePopup(std::shared_ptr<PublicUserDataModel> userData)
    : userData_(userData ? std::move(userData) : std::make_shared<PublicUserDataModel>()) {
    setName("PublicPlayerProfilePopup");
    // build comes before updateUserData, whose layout reads the close button's size.
    build();
    updateUserData();
    if (App::hasInstance() && App::_I_().events) {
        std::weak_ptr<int> life = life_;
        screenChanged_ = App::_I_().events->addEventListener(App::SCREEN_CHANGED, [this, life](platform::Event&) {
            // dispose drops life_, so this check comes before any use of this.
            if (life.expired()) return;
            // Unsubscribed before remove(), so another screen change during the exit can't ask for
            // the removal again.
            stopListening();
            remove();
        });
    }
}

PublicPlayerProfilePopup::~PublicPlayerProfilePopup() { stopListening(); }

std::shared_ptr<PublicPlayerProfilePopup> PublicPlayerProfilePopup::open(std::shared_ptr<PublicUserDataModel> userData) {
    auto popup = create(std::move(userData));
    // Without a controller the popup is still built and returned, but it isn't shown.
    if (auto c = PopupController::instance()) c->showPopupInstance(popup);
    return popup;
}

void PublicPlayerProfilePopup::build() {
    background_ = UIImages::plate("popup_bg", WIDTH, HEIGHT);
    background_->setLayoutRole(platform::LayoutRole::Backdrop);
    addChild(background_);
    close_ = MyTextureButton::fromName("close-btn");
    close_->setName("close-btn");
    addChild(close_);
    declareOverlap(close_, background_);
    close_->addEventListener(platform::Button::TRIGGERED, [this](platform::Event&) { remove(); });
    updateOrientation();
}

bool PublicPlayerProfilePopup::isOwnProfile() const {
    // With no App, user context or user data the answer is false: the shown player then counts as
    // someone else.
    if (!App::hasInstance() || !App::_I_().user || !App::_I_().user->userData()) return false;
    return App::_I_().user->userData()->id == userData_->id;
}

void PublicPlayerProfilePopup::updateUserData() { fillFriendship(); layout(); }

void PublicPlayerProfilePopup::fillFriendship() { friendshipType_ = NONE; }

void PublicPlayerProfilePopup::setFriendButtons(const char*, const char*) {}

void PublicPlayerProfilePopup::enableBtns() {}

void PublicPlayerProfilePopup::onLeftFriendBtnTriggered() {}

void PublicPlayerProfilePopup::onRightFriendBtnTriggered() {}

void PublicPlayerProfilePopup::updateOrientation() { layout(); }

void PublicPlayerProfilePopup::layout() {
    const auto& d = uiDirection();
    const float bw = close_->width(), bh = close_->height();
    // The pivot is the button's middle, so the position below is that of the middle. A button 80
    // high has it at y 20, and its top stands 20 units above the plate.
    close_->setPivot(bw / 2, bh / 2);
    close_->setPosition(WIDTH * d.LTRneededOffsetValue + std::floor(bw / 2) * d.RTLneededOffsetValue - bw / 4,
                        std::floor(bh / 4));
}

void PublicPlayerProfilePopup::playEnterAnimation(Callback finishCallback) { dropIn(std::move(finishCallback)); }

void PublicPlayerProfilePopup::playExitAnimation(Callback callback) { liftOut(std::move(callback)); }

void PublicPlayerProfilePopup::finish(Callback finishedCallback) {
    // No further press is taken while the popup leaves, and a screen change no longer concerns it.
    if (close_) close_->setEnabled(false);
    stopListening();
    BasePopup::finish(std::move(finishedCallback));
}

void PublicPlayerProfilePopup::stopListening() {
    // Handle 0 means there is no subscription, which makes repeated calls harmless.
    if (!screenChanged_) return;
    // The App or its dispatcher may be gone before the popup; then only the handle is cleared.
    if (App::hasInstance() && App::_I_().events) App::_I_().events->removeEventListener(screenChanged_);
    screenChanged_ = 0;
}

void PublicPlayerProfilePopup::dispose() {
    // The flag lets the teardown run once, however often dispose is called.
    if (disposed_) return;
    disposed_ = true;
    stopListening();
    life_.reset();
    BasePopup::dispose();
}
