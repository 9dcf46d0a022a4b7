/*
 * Applies a player's user object and turns purchases and rewards into popups. updateFromVO feeds
 * the same object to the record and the countdown, then passes "gpid" and "trwrd" to the reward
 * methods, which fill an amount into a text and meet in showCurrency. A missing overlay,
 * configuration or popup controller costs a log entry and the step that needed it.
 */
#include "data/user/UserDataContext.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "App.h"
#include "Log.h"
#include "data/model/JsonReader.h"
#include "global/Config.h"
#include "lang/LanguageManager.h"

namespace {

// The number in its plain decimal form: no exponent, no needless fraction.
std::string plainDecimal(double v) {
    if (!std::isfinite(v)) return "0";
    // Fixed notation needs up to 309 digits for the largest double and about 326 characters for
    // the smallest, so 400 hold any finite value.
    char buf[400];
    // The shortest exact form is written, 1500000 as "1500000" and 2.5 as "2.5", with no
    // terminating null; r.ptr marks the end.
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : "0";
}

std::string fillFirst(const std::string& text, const std::string& value) {
    const auto at = text.find("$$");
    // A text without the mark is returned unchanged, so the amount is then not shown.
    if (at == std::string::npos) return text;
    return text.substr(0, at) + value + text.substr(at + 2);
}

const Strings& strings() {
    static const LanguageManager fallback;
    if (App::_I_().languages) return App::_I_().languages->STRINGS();
    return fallback.STRINGS();
}

} // namespace

UserDataContext::UserDataContext()
    : userData_(std::make_shared<UserDataModel>()), restoreEnergyManager_(std::make_unique<RestoreEnergyManager>()) {}

void UserDataContext::updateFromVO(const nlohmann::json& d) {
    if (!d.is_object()) {
        Log::e("user data that is not an object; ignored");
        return;
    }
    userData_->updateFromVO(d);
    restoreEnergyManager_->setData(d);
    if (JsonReader::has(d, "gpid")) {
        // An id that cannot be read as a number shows no popup, but the record and countdown above
        // are already updated.
        if (auto id = JsonReader::toInt32(d.at("gpid"), "gpid")) onGoldPackPurchase(*id);
    }
    if (JsonReader::has(d, "trwrd")) {
        if (auto energy = JsonReader::toInt32(d.at("trwrd"), "trwrd")) onEnergyRevieved(*energy, strings().telegramJoinGift);
    }
}

// Only the reminder uses `fet`; the countdown is not started here. A missing overlay does not hold
// back the gift popup.
void UserDataContext::onFreeEnergyRecieved(double fet) {
    App& app = App::_I_();
    if (app.overlay) {
        app.overlay->push().scheduleFreeEnergyNotification(fet);
    } else {
        Log::e("no overlay; free-energy reminder not scheduled");
    }
    onEnergyRevieved(FREE_ENERGY_GIFT, strings().youErnedEnergyGift);
}

void UserDataContext::onEnergyRevieved(std::int32_t energyValue, const std::string& descr) {
    showCurrency(fillFirst(descr, std::to_string(energyValue)), "energyPack-2");
}

void UserDataContext::onGoldPackPurchase(std::int32_t goldPackId) {
    App& app = App::_I_();
    auto pack = app.config ? app.config->getGoldPackById(goldPackId) : nullptr;
    // Null stands for both a missing configuration and an unknown id.
    if (!pack) {
        Log::e("bought gold pack is not in the configuration");
        return;
    }
    showCurrency(fillFirst(strings().goldPurchaseSuccessful, plainDecimal(pack->profit)),
                 "goldPack-" + std::to_string(pack->id));
}

void UserDataContext::showCurrency(const std::string& message, const std::string& iconTextureName) {
    App& app = App::_I_();
    if (!app.popups) {
        Log::e("no popups; reward popup not shown");
        return;
    }
    app.popups->showCurrencyRecieved(message, strings().congrats, iconTextureName);
}

// The list is not searched first, so adding the same id twice leaves two entries of count 1 each.
void UserDataContext::addHonor(std::uint32_t id) {
    MyHonorDataModel honor;
    honor.id = static_cast<std::int32_t>(id);
    honor.count = 1;
    userData_->honorIDs.push_back(honor);
}

bool UserDataContext::isAvatarOwned(std::int32_t aid) const {
    const auto& a = userData_->avatars;
    return std::find(a.begin(), a.end(), aid) != a.end();
}

bool UserDataContext::isChatBubbleOwned(std::int32_t cid) const {
    const auto& c = userData_->chats;
    return std::find(c.begin(), c.end(), cid) != c.end();
}

void UserDataContext::purge() {
    restoreEnergyManager_->purge();
    // The friends service may not have been set yet. It goes offline before its data are purged.
    if (friendsManager_) {
        friendsManager_->goOffline();
        friendsManager_->purge();
    }
    userData_->purge();
}
