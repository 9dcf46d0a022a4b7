/*
 * Keeps one button in step with the offer's phase and turns a press into either opening the
 * personal data or requesting the gift. build and onTimer set the phase, press acts on the last
 * one set, and the outside world is reached through hooks_, where an empty hook is skipped.
 * Answers check alive_ before they touch the offer.
 */
#include "ui/mainmenu/FreeEnergyOffer.h"

#include "data/remote/ServerUtils.h"

void FreeEnergyOffer::build(int phase) {
    if (phase == PHASE_NO_PERSONAL_DATA || phase == PHASE_READY) show(phase, true);
}

void FreeEnergyOffer::onTimer(int phase) {
    if (phase != PHASE_NO_PERSONAL_DATA && phase != PHASE_READY) return;
    show(phase, false);
}

void FreeEnergyOffer::onInfoFilled() { remove(); }

void FreeEnergyOffer::show(int phase, bool animated) {
    if (!*alive_) return;
    // The button is added only on the change from hidden to shown; a later phase just swaps the
    // action behind it.
    if (!shown_ && hooks_.showButton) hooks_.showButton(animated);
    shown_ = true;
    action_ = phase;
}

void FreeEnergyOffer::remove() {
    if (!shown_) return;
    shown_ = false;
    if (hooks_.removeButton) hooks_.removeButton();
}

void FreeEnergyOffer::press() {
    if (!shown_ || !*alive_) return;
    if (action_ == PHASE_NO_PERSONAL_DATA) {
        if (hooks_.openPersonalData) hooks_.openPersonalData();
    } else if (action_ == PHASE_READY) {
        requestGift();
    }
}

void FreeEnergyOffer::requestGift() {
    // One request at a time: the modal indicator covers the button, but a
    // second press may still come from the same touch.
    if (requesting_ || !hooks_.request) return;
    requesting_ = true;
    if (hooks_.showLoading) hooks_.showLoading();
    std::weak_ptr<bool> alive = alive_;
    hooks_.request(
        [this, alive](const nlohmann::json& data) {
            // The weak pointer covers an offer that is destroyed, the flag one that is disposed
            // but still held.
            auto a = alive.lock();
            if (!a || !*a) return;
            requesting_ = false;
            if (hooks_.removeLoading) hooks_.removeLoading();
            remove();
            const nlohmann::json* ud = data.is_object() && data.contains("ud") && data["ud"].is_object() ? &data["ud"]
                                                                                                          : nullptr;
            if (!ud) return;
            if (hooks_.applyUser) hooks_.applyUser(*ud);
            // The hook above may dispose the offer, so the flag is read again.
            if (!*a) return;
            const auto fer = ud->find("fer");
            // Only a numeric 1 announces the gift: fer 1 with fet 5 announces 5, a missing fet
            // gives 0, and a boolean true doesn't count as a number.
            if (fer != ud->end() && fer->is_number() && fer->get<double>() == 1 && hooks_.announceGift) {
                const auto fet = ud->find("fet");
                hooks_.announceGift(fet != ud->end() && fet->is_number() ? fet->get<double>() : 0);
            }
        },
        [this, alive](const ServerError& error) {
            auto a = alive.lock();
            if (!a || !*a) return;
            // Cleared before the retry, which would otherwise stop at the first check in
            // requestGift.
            requesting_ = false;
            if (hooks_.removeLoading) hooks_.removeLoading();
            if (ServerUtils::isNetworkError(error) && hooks_.showRetry)
                hooks_.showRetry(error, [this, alive] {
                    auto a2 = alive.lock();
                    if (a2 && *a2) requestGift();
                });
        });
}

void FreeEnergyOffer::dispose() {
    *alive_ = false;
    requesting_ = false;
}
