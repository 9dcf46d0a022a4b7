/*
 * Builds the dialog from the current preferences and wires each control to a handler that saves a
 * value, opens another popup or leaves this one. Signing out runs from the row through a
 * confirmation to a request, whose reply either redirects the application or closes the question.
 * The reply handlers hold no pointer to this popup, because it may be gone by then. Disposal
 * disposes the rows too, since some of their callbacks do point back here.
 */
#include "ui/settings/SettingsPopup.h"

#include <cmath>

#include "App.h"
#include "Log.h"
#include "data/local/UserPreferences.h"
#include "data/remote/ServerDataController.h"
#include "data/remote/ServerUtils.h"
#include "global/URLs.h"
#include "lang/LanguageManager.h"
#include "platform/controls/Button.h"
#include "ui/UITheme.h"
#include "ui/component/UIImages.h"
#include "ui/mainmenu/AppMainMenuHost.h"
#include "ui/popups/ChangeLanguagePopup.h"
#include "ui/popups/ConfirmationPopup.h"
#include "ui/popups/PopupController.h"
#include "ui/popups/TextPopup.h"
#include "ui/settings/ButtonRow.h"
#include "ui/settings/RadioRow.h"
#include "ui/settings/TextRow.h"
#include "ui/settings/ToggleRow.h"

namespace {
// Dereferences the preferences without a check, so the application must have set them before this
// popup is built.
UserPreferences& prefs() { return *App::_I_().preferences; }

// A change that comes when the application is gone (its popups torn down at
// exit) is dropped: it must never build a new application that saves
// defaults over the player's preferences.
template <class F>
auto whileAppLives(F f) {
    // The generic arguments let one wrapper serve both the bool callbacks of the switches and the
    // int callback of the radios.
    return [f = std::move(f)](auto... args) {
        if (App::hasInstance()) f(args...);
    };
}

// Relies on std::to_string writing a floating value with six decimals: 3.211 becomes "3.211000"
// and loses its three zeros.
std::string versionText() {
    // The client version as the configuration compares it: "3.211".
    std::string v = std::to_string(URLs::APP_VERSION);
    while (!v.empty() && v.back() == '0') v.pop_back();
    // A whole version such as 4 is down to "4." by now and must lose the point as well.
    if (!v.empty() && v.back() == '.') v.pop_back();
    return v;
}
} // namespace

std::string SettingsPopup::qualityLabel(int quality) {
    const auto& s = App::_I_().languages->STRINGS();
    switch (quality) {
    case 0: return s.qualityHigh;
    case 1: return s.qualityBreaking;
    case 2: return s.qualityLow;
    default: return "N/A";
    }
}

// The function lives in a static made on the first call and is returned by reference, so assigning
// to it affects every later sign-out. While it is empty, signOut uses the API client.
std::function<void(SettingsPopup::OnData, SettingsPopup::OnFail)>& SettingsPopup::logoutRequest() {
    static std::function<void(OnData, OnFail)> request;
    return request;
}

SettingsPopup::SettingsPopup() {
    setName("SettingsPopup");
    const auto& s = App::_I_().languages->STRINGS();

    bg_ = UIImages::plate("popup_bg", WIDTH, HEIGHT);
    bg_->setTouchable(false);
    addChild(bg_);

    title_ = MyLabel::create(s.settings);
    title_->setName("settingsTitle");
    title_->style(UITheme::TEXT_FORMAT_DEFAULT);
    addChild(title_);

    scroller_ = platform::ScrollContainer::create();
    scroller_->setName("settingsRows");
    scroller_->setPosition(ROWS_X, ROWS_Y);
    scroller_->setSize(683, ROWS_HEIGHT);
    scroller_->setScrollsHorizontally(false);
    scroller_->setVerticalLayout(true, ROW_GAP);
    addChild(scroller_);

    // 1. Sound: on while the sounds are not muted.
    const bool muted = App::_I_().sounds ? App::_I_().sounds->isMuted() : prefs().soundMuted();
    sound_ = std::make_shared<ToggleRow>(s.sound, !muted, whileAppLives([](bool on) {
        App::_I_().setSoundMute(!on);
        // The mute is lifted before this sound is asked for; switching off plays nothing.
        if (on && App::_I_().sounds) App::_I_().sounds->playSoundOn();
    }));
    sound_->setName("soundRow");
    // 2. Chat: on while the chat is not muted.
    chat_ = std::make_shared<ToggleRow>(s.chat, !prefs().chatMuted(), whileAppLives([](bool on) { prefs().setChatMuted(!on); }));
    chat_->setName("chatRow");
    // 3. Graphics quality: each press takes the next of the three.
    quality_ = std::make_shared<ButtonRow>(qualityLabel(prefs().graphicsQuality()), "change-btn", [this] {
        // Widening before the addition keeps the largest int from overflowing, and the second
        // remainder brings negative values into 0 to 2. A stored 2 gives 0; a stored -5 gives -4,
        // then -1, then 2.
        const long long next = ((static_cast<long long>(prefs().graphicsQuality()) + 1) % 3 + 3) % 3;
        prefs().setGraphicsQuality(static_cast<int>(next));
        // Reads the preference back, so the label shows the value that was kept.
        quality_->setText(qualityLabel(prefs().graphicsQuality()));
    });
    quality_->setName("qualityRow");
    // 4. Tap to aim.
    tapToAim_ = std::make_shared<ToggleRow>(s.tapToAim, prefs().tapToAim(), whileAppLives([](bool on) { prefs().setTapToAim(on); }));
    tapToAim_->setName("tapToAimRow");
    // 5. The power bar's orientation.
    powerBar_ = std::make_shared<RadioRow>(
        s.cuePowerbar, prefs().powerBarOrientation(),
        whileAppLives([](int orientation) { prefs().setPowerBarOrientation(orientation); }));
    powerBar_->setName("powerBarRow");
    // 6. The tutorial again.
    tutorial_ = std::make_shared<ButtonRow>(s.tutorial, "view-btn", [this] { replayTutorial(); });
    tutorial_->setName("tutorialRow");
    // 7. The language popup, over this one.
    language_ = std::make_shared<ButtonRow>(s.language, "change-btn", [] {
        if (auto popups = PopupController::instance()) popups->showPopup(PopupClass::of<ChangeLanguagePopup>());
    });
    language_->setName("languageRow");
    // 8. Sign out, after a question.
    signOut_ = std::make_shared<ButtonRow>(s.signOut, "signout-btn", [this] { askSignOut(); });
    signOut_->setName("signOutRow");
    // 9, 10. The two legal texts.
    auto showText = [](const std::string& text) {
        if (auto popups = PopupController::instance()) popups->showPopupInstance(std::make_shared<TextPopup>(text));
    };
    // The text is looked up at each press, while the row's own label was read when the popup was
    // built.
    privacy_ = std::make_shared<ButtonRow>(s.privacyPolicy, "view-btn",
                                           [showText] { showText(App::_I_().languages->STRINGS().privacyPolicyText); });
    privacy_->setName("privacyRow");
    terms_ = std::make_shared<ButtonRow>(s.termsAndConditions, "view-btn", [showText] {
        showText(App::_I_().languages->STRINGS().termsAndConditionsText);
    });
    terms_->setName("termsRow");
    // 11. The version.
    version_ = std::make_shared<TextRow>(s.version, versionText());
    version_->setName("versionRow");

    // This order is the order down the list, and dispose walks the same vector: a new row must be
    // added here to be shown and disposed.
    rows_ = {sound_, chat_, quality_, tapToAim_, powerBar_, tutorial_, language_, signOut_, privacy_, terms_, version_};
    // Names the test driver finds the controls by.
    sound_->toggle()->setName("soundToggle");
    chat_->toggle()->setName("chatToggle");
    tapToAim_->toggle()->setName("tapToAimToggle");
    quality_->button()->setName("qualityBtn");
    tutorial_->button()->setName("tutorialBtn");
    language_->button()->setName("languageBtn");
    signOut_->button()->setName("signOutBtn");
    privacy_->button()->setName("privacyBtn");
    terms_->button()->setName("termsBtn");
    for (const auto& row : rows_) scroller_->viewPort()->addChild(row);

    close_ = MyTextureButton::fromName("close-btn");
    close_->setName("close-btn");
    addChild(close_);
    // The close button hangs over the plate's corner.
    declareOverlap(close_, bg_);
    closeListener_ = close_->addEventListener(platform::Button::TRIGGERED, [this](platform::Event&) { remove(); });
    // Comes last because it measures the title and the close button, which must both exist.
    updateOrientation();
}

void SettingsPopup::updateOrientation() {
    const auto& d = uiDirection();
    title_->validate();
    title_->setPosition(std::floor((WIDTH - title_->width()) / 2), 12);
    close_->validate();
    const float bw = close_->width(), bh = close_->height();
    // The close button's centre a quarter of its size inside the trailing edge and below the top.
    const float cx = WIDTH * static_cast<float>(d.LTRneededOffsetValue) - (bw / 4) * static_cast<float>(d.orientation);
    // With offset value 1, orientation 1 and a button 60 by 60, the centre is at 748 - 15 = 733,
    // so x is 703 and y is -15: a quarter of the button sticks out on each side. Offset 0 and
    // orientation -1 mirror this to x = -15.
    close_->setPosition(std::floor(cx - bw / 2), std::floor(bh / 4 - bh / 2));
}

void SettingsPopup::replayTutorial() {
    // Saved before the checks below, so the mode stays on even if the method returns early.
    prefs().setTutorialModeOn(true);
    auto popups = PopupController::instance();
    // Needs the popup to be owned by a shared_ptr already, which is what shared_from_this hands
    // out again.
    auto self = std::dynamic_pointer_cast<BasePopup>(shared_from_this());
    if (!popups || !self) return;
    // The match opens once this popup has finished leaving.
    popups->removePopup(self, [] { AppMainMenuHost().open(MainMenuHost::Target::Tutorial, 0); });
}

void SettingsPopup::askSignOut() {
    auto popups = PopupController::instance();
    // The weak pointer makes repeated presses do nothing while a question is alive, and allows a
    // new one once it has been destroyed.
    if (!popups || confirm_.lock()) return;
    const auto& s = App::_I_().languages->STRINGS();
    auto confirm = ConfirmationPopup::cancellable(
        "", s.signOutMsg, [](const std::shared_ptr<ConfirmationPopup>& c) { signOut(c); });
    confirm_ = confirm;
    popups->showPopupInstance(confirm);
}

// Static, and given only a weak pointer, so a late reply neither touches a destroyed popup nor
// keeps the question alive.
void SettingsPopup::signOut(std::weak_ptr<ConfirmationPopup> confirmation) {
    auto onData = [](const nlohmann::json&) {
        // A sign-out the back end accepted always ends at the sign-up screen,
        // whatever became of the popups meanwhile.
        prefs().setIsUserGuest(false);
        App::_I_().redirectSignupScr();
    };
    auto onFail = [confirmation](const ServerError& error) {
        // The question is removed only if it still exists and is on display. A retry passes an
        // empty pointer, so this step is skipped then.
        if (auto c = confirmation.lock())
            if (auto controller = PopupController::instance(); controller && controller->isPopupInstanceDisplayed(c))
                controller->removePopup(c);
        // Other errors end here, with the question closed and no retry offered.
        if (!ServerUtils::isNetworkError(error)) return;
        // The retry signs out again without asking.
        ServerUtils::handleNetworkError(error, [] { signOut({}); }, [] { App::_I_().exitAlert(); });
    };
    // A replacement request takes precedence. Both handlers are moved into it, so the method must
    // return before the client call below.
    if (auto& request = logoutRequest()) {
        request(std::move(onData), std::move(onFail));
        return;
    }
    if (auto& api = App::_I_().api) api->userLogout(std::move(onData), std::move(onFail));
}

void SettingsPopup::finish(Callback finishedCallback) {
    // Disabled before the base class starts finishing, so another press cannot call remove() in
    // the meantime.
    close_->setEnabled(false);
    BasePopup::finish(std::move(finishedCallback));
}

void SettingsPopup::dispose() {
    if (closeListener_ && close_) close_->removeEventListener(closeListener_);
    closeListener_ = 0;
    // Forgets the question without closing it, as this is only a weak pointer.
    confirm_.reset();
    // Removes the listeners of the button rows, among them the quality, tutorial and sign-out
    // ones, whose callbacks hold a raw pointer to this popup.
    for (const auto& row : rows_) row->dispose();
    BasePopup::dispose();
}
