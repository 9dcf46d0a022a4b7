/*
 * Drives a push service that is tagged and posted to only after init. Before init a language code
 * is held, while user ids and reminders are dropped. The device's id arrives later by callback,
 * and a reminder asked for in between is held until then. purge goes back to the state before
 * init.
 */
#include "ui/notifications/PushNotificationManager.h"

#include <cmath>
#include <ctime>

#include "App.h"
#include "Log.h"
#include "data/remote/BackendAddress.h"
#include "global/Config.h"
#include "global/URLs.h"
#include "platform/http/HttpClient.h"
#include "platform/push/DesktopPushService.h"
#include "platform/runtime/Runtime.h"

PushNotificationManager::PushNotificationManager(std::shared_ptr<platform::IPushService> service, std::string appId,
                                                 Texts texts, Now now)
    : service_(std::move(service)), appId_(std::move(appId)), texts_(std::move(texts)), now_(std::move(now)) {
    // An unsupported service is left alone here and refused by init, so initialised_ stays false
    // and the later calls send nothing.
    if (service_ && service_->isSupported()) service_->setAutoRegister(true);
}

std::shared_ptr<PushNotificationManager> PushNotificationManager::makeDefault() {
    platform::HttpOptions o;
    o.allowLoopbackHttp = BackendAddress::loopbackAllowed();
    auto client = std::make_shared<platform::HttpClient>(o);
    if (auto* rt = platform::Runtime::current()) client->attach(*rt);
    auto service = std::make_shared<platform::DesktopPushService>(BackendAddress::base(), client);
    return std::make_shared<PushNotificationManager>(service, URLs::PUSH_APP_ID(), [] {
        std::pair<std::string, std::string> t;
        // Looked up each time a reminder is built, so it uses the configuration of that moment.
        // Without an app, a configuration or a value the text is empty.
        if (App::hasInstance() && App::_I_().config) {
            const auto& c = *App::_I_().config;
            t.first = c.pushNotificationFreeEnergyTitle.value_or("");
            t.second = c.pushNotificationFreeEnergyDescr.value_or("");
        }
        return t;
    });
}

void PushNotificationManager::init() {
    if (initialised_ || !service_ || !service_->isSupported()) return;
    service_->init(appId_);
    std::weak_ptr<char> alive = life_;
    service_->idsAvailable([this, alive](const std::string& id, const std::string& token) {
        // Checked before any member is touched, since the captured this may be gone.
        if (alive.expired()) return;
        playerId_ = id;
        token_ = token;
        // An empty id cannot be addressed, so the reminder stays held.
        if (waitingReminder_ && !id.empty()) {
            const auto at = *waitingReminder_;
            // Reset before posting, so a further report of the ids does not send the same reminder
            // twice.
            waitingReminder_.reset();
            post(at);
        }
    });
    service_->setReceivedCallback([](const std::string& message) { Log::i("notification is here " + message); });
    initialised_ = true;
    if (waitingLanguage_) {
        service_->sendTag("lang", *waitingLanguage_);
        waitingLanguage_.reset();
    }
}

void PushNotificationManager::setLanguage(const std::string& code) {
    if (initialised_) {
        service_->sendTag("lang", code);
        waitingLanguage_.reset();
        return;
    }
    waitingLanguage_ = code;
}

void PushNotificationManager::setUserId(std::int64_t id) {
    if (!initialised_) return;
    service_->sendTag("user_id", std::to_string(id));
}

void PushNotificationManager::scheduleFreeEnergyNotification(double seconds) {
    // NaN would pass through the clamp unchanged and has no whole number to round to.
    if (!initialised_ || !std::isfinite(seconds)) return;
    // Beyond a year is no reminder a player waits for; a time in the past is now.
    const double s = std::clamp(seconds, 0.0, 366.0 * 24 * 3600);
    // Fixed as a point in time right away, so waiting for the id does not delay it: 3600 s asked
    // for at 10:00 stays due at 11:00, even if the id comes at 10:05.
    const auto at = now_() + std::chrono::seconds(static_cast<long long>(std::llround(s)));
    if (!playerId_ || playerId_->empty()) {
        waitingReminder_ = at;
        return;
    }
    post(at);
}

void PushNotificationManager::post(std::chrono::system_clock::time_point at) {
    const std::string id = playerId_.value_or("");
    // The callback holds its own copy of the id and not this, so the answer may come after the
    // manager is gone.
    service_->postNotification(reminder(id, at), [id](const nlohmann::json* success, const nlohmann::json*) {
        Log::i((success ? "success " : "error ") + id);
    });
}

nlohmann::json PushNotificationManager::reminder(const std::string& playerId,
                                                 std::chrono::system_clock::time_point at) const {
    const auto texts = texts_ ? texts_() : std::pair<std::string, std::string>{};
    // Both texts go under "en" whatever language tag was sent.
    return {{"include_player_ids", nlohmann::json::array({playerId})},
            {"headings", {{"en", texts.first}}},
            {"contents", {{"en", texts.second}}},
            {"send_after", utcText(at)},
            {"small_icon", "icon"},
            {"large_icon", "icon"}};
}

std::string PushNotificationManager::utcText(std::chrono::system_clock::time_point at) {
    // Fixed English names, because strftime would take them from the process locale. The order
    // matches tm_wday, where Sunday is 0, and tm_mon, where January is 0.
    static const char* const DAYS[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t t = std::chrono::system_clock::to_time_t(at);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
    // The day of the month is not padded but the time is: the Unix epoch gives "Thu Jan 1 00:00:00
    // 1970 UTC", its tm_year of 70 plus 1900 making the year.
    return std::string(DAYS[tm.tm_wday]) + " " + MONTHS[tm.tm_mon] + " " + std::to_string(tm.tm_mday) + " " + time +
           " " + std::to_string(tm.tm_year + 1900) + " UTC";
}

// The device's id and token are kept, so after a new init a reminder can go out at once. A
// language already sent is not held and must be set again.
void PushNotificationManager::purge() {
    if (service_) service_->setReceivedCallback(nullptr);
    if (initialised_ && service_) service_->dispose();
    initialised_ = false;
    // A reminder of the account that was signed out is not sent for the next one.
    waitingReminder_.reset();
}
