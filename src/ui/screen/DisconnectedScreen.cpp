/*
 * Holds the player on a dialog after a lost connection and, when a rejoin record was saved, turns
 * its OK into a new attempt. An attempt closes the dialog, asserts the service connection and then
 * starts a rejoiner; a failure at either step brings the dialog back. The asynchronous callbacks
 * hold a weak copy of life_, which dispose resets, so late answers are dropped.
 */
#include "ui/screen/DisconnectedScreen.h"

#include "App.h"
#include "Log.h"
#include "engine/playerio/PlayerIOConnector.h"
#include "engine/rejoin/AutoRejoinFileManager.h"
#include "lang/LanguageManager.h"
#include "ui/popups/ConfirmationPopup.h"
#include "ui/popups/NotificationPopup.h"
#include "ui/popups/PopupController.h"

DisconnectedScreen::DisconnectedScreen() { setName("DisconnectedScreen"); }

void DisconnectedScreen::initialize() {
    addToHistory = false;
    // Read once: an offer once made stays an offer.
    if (auto& rejoin = App::_I_().rejoin) record_ = rejoin->getSaved();
    showDialog();
}

void DisconnectedScreen::onStageResize(const platform::Event*) { setScale(static_cast<float>(App::DRAW_SCALE_FACTOR())); }

void DisconnectedScreen::gotoPreviousScreen() { App::_I_().exitAlert(); }

void DisconnectedScreen::showDialog() {
    auto popups = PopupController::instance();
    if (!popups) return;
    // The old dialog goes first, so repeated failures never stack one notice on another.
    removeDialog();
    const auto& s = App::_I_().languages->STRINGS();
    std::weak_ptr<int> life = life_;
    auto quitQuestion = [life] {
        if (!life.expired()) App::_I_().exitAlert();
    };
    // With a record the dialog has two ways on, attempt or the quit question; without one its
    // single callback asks the quit question.
    if (record_) {
        dialog_ = std::make_shared<ConfirmationPopup>(
            s.noInternetMsg, s.noInternetTitle,
            [this, life] {
                if (!life.expired()) attempt();
            },
            quitQuestion);
    } else {
        dialog_ = std::make_shared<NotificationPopup>(s.noInternetMsg, s.noInternetTitle, quitQuestion);
    }
    dialog_->setName("disconnectDialog");
    // The back key always reaches the screen.
    dialog_->listenForBackPress = false;
    popups->showPopupInstanceAt(dialog_, std::static_pointer_cast<platform::Container>(shared_from_this()));
}

void DisconnectedScreen::removeDialog() {
    if (!dialog_) return;
    // The member is emptied before the popup is removed, so anything that calls back in during the
    // removal finds no dialog to remove again.
    auto d = std::move(dialog_);
    dialog_ = nullptr;
    if (auto popups = PopupController::instance()) popups->removePopup(d);
}

void DisconnectedScreen::attempt() {
    if (!record_) return;
    removeDialog();
    auto& playerio = App::_I_().playerio;
    // Without a connector there is nothing to wait for, so the offer returns at once and the
    // player is not left on an empty screen.
    if (!playerio) {
        showDialog();
        return;
    }
    std::weak_ptr<int> life = life_;
    playerio->assertConnection(
        [this, life] {
            if (!life.expired()) rejoin();
        },
        [this, life](const platform::ServiceError& e) {
            if (life.expired()) return;
            Log::e("DisconnectedScreen: no connection to the multiplayer service, code " + std::to_string(e.code));
            showDialog();
        });
}

void DisconnectedScreen::rejoin() {
    // A rejoiner left from an earlier attempt is disposed before a new one is made, so two never
    // compete for the match.
    if (rejoiner_) {
        // Leaves its room; the record stays for the next attempt.
        auto old = std::move(rejoiner_);
        rejoiner_ = nullptr;
        old->dispose();
    }
    rejoiner_ = RoomConnector::create<AutoMatchRejoiner>();
    std::weak_ptr<int> life = life_;
    rejoiner_->rejoin(record_->roomname, record_->matchtype, [this, life](const platform::ServiceError& e) {
        if (life.expired()) return;
        Log::e("DisconnectedScreen: the rejoin failed, code " + std::to_string(e.code));
        showDialog();
    });
}

void DisconnectedScreen::dispose() {
    // This expires the token held by pending connection and rejoin callbacks, so none of them
    // touches the screen or opens a dialog during the teardown below.
    life_.reset();
    // After a successful rejoin the rejoiner belongs to the new match.
    rejoiner_ = nullptr;
    if (dialog_) {
        if (auto popups = PopupController::instance()) popups->removePopup(dialog_);
        dialog_ = nullptr;
    }
    BaseScr::dispose();
}
