/*
 * Registers the device with the push service over HTTP and sends its tags and notifications as
 * JSON. init() either reuses ids kept from an earlier run or starts a registration, whose answer
 * fills in both ids, tells the ids callback and releases the waiting tags. Requests go through
 * post(), which ties each answer to the life token that dispose() resets.
 */
#include "platform/push/DesktopPushService.h"

#include <cctype>

#include "platform/events/PlatformLog.h"

namespace platform {

namespace {
// Parsing is told not to throw, so a malformed body comes back as a discarded value and ends up as
// nullopt, like a failed request.
std::optional<nlohmann::json> jsonOf(const HttpResponse& r) {
    if (!r.ok()) return std::nullopt;
    auto j = nlohmann::json::parse(r.body, nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    return j;
}
} // namespace

DesktopPushService::DesktopPushService(std::string baseUrl, std::shared_ptr<HttpClient> client)
    : base_(std::move(baseUrl)), client_(std::move(client)) {}

// Slashes, dots and percent signs are refused, so flushTags() can put an accepted id straight into
// a request path.
bool DesktopPushService::isServiceId(const std::string& text) {
    if (text.empty() || text.size() > 64) return false;
    for (unsigned char c : text)
        if (!std::isalnum(c) && c != '-' && c != '_') return false;
    return true;
}

void DesktopPushService::init(const std::string& appId) {
    if (initialised_) return;
    initialised_ = true;
    appId_ = appId;
    // Both ids can be known here only after a dispose() and a second init(), so no new
    // registration is made.
    if (playerId_ && token_) {
        // The callback is run from a copy, so it may replace or clear ids_ while it runs.
        if (auto cb = ids_) cb(*playerId_, *token_);
        flushTags();
        return;
    }
    if (autoRegister_) registerDevice();
}

void DesktopPushService::registerDevice() {
    if (registering_ || !client_) return;
    registering_ = true;
    post("players", {{"app_id", appId_}}, [this](const HttpResponse& r) {
        registering_ = false;
        const auto j = jsonOf(r);
        // Both values must be strings of the accepted form before either is stored, so the two ids
        // are set together or not at all.
        const bool good = j && r.status == 200 && j->is_object() && j->contains("id") && (*j)["id"].is_string() &&
                          j->contains("token") && (*j)["token"].is_string() &&
                          isServiceId((*j)["id"].get<std::string>()) && isServiceId((*j)["token"].get<std::string>());
        if (!good) {
            logError("push: the device could not register");
            return;
        }
        playerId_ = (*j)["id"].get<std::string>();
        token_ = (*j)["token"].get<std::string>();
        if (auto cb = ids_) cb(*playerId_, *token_);
        flushTags();
    });
}

void DesktopPushService::idsAvailable(IdsCallback callback) {
    ids_ = std::move(callback);
    // Before init() the callback is only kept; init() or the registration answer calls it later.
    if (initialised_ && playerId_ && token_ && ids_) ids_(*playerId_, *token_);
}

void DesktopPushService::sendTag(const std::string& key, const std::string& value) {
    if (!initialised_) return;
    // A second value for a waiting key replaces the first, so only the latest is sent.
    waitingTags_[key] = value;
    if (playerId_) flushTags();
}

void DesktopPushService::flushTags() {
    if (!playerId_ || waitingTags_.empty()) return;
    nlohmann::json tags = nlohmann::json::object();
    for (const auto& [k, v] : waitingTags_) tags[k] = v;
    // Emptied before the request goes out, so tags given from now on form the next batch.
    waitingTags_.clear();
    post("players/" + *playerId_ + "/tags", {{"app_id", appId_}, {"tags", tags}}, [](const HttpResponse& r) {
        if (!r.ok() || r.status != 200) logError("push: a tag was not stored");
    });
}

void DesktopPushService::postNotification(const nlohmann::json& notification, PostCallback done) {
    if (!initialised_) return;
    post("notifications", {{"app_id", appId_}, {"notification", notification}},
         [done = std::move(done)](const HttpResponse& r) {
             auto j = jsonOf(r);
             // A reply that is not JSON is reported as an error holding an empty object. The
             // answer is a local, so the pointer given to the callback is good only during the
             // call.
             const nlohmann::json answer = j ? *j : nlohmann::json::object();
             if (!done) return;
             if (r.ok() && r.status == 200 && j) done(&answer, nullptr);
             else done(nullptr, &answer);
         });
}

void DesktopPushService::post(const std::string& path, const nlohmann::json& body,
                              std::function<void(const HttpResponse&)> done) {
    if (!client_) return;
    client_->postBody(base_ + "push/" + path, body.dump(), "application/json", {}, std::move(done), life_.watch());
}

void DesktopPushService::dispose() {
    // Known ids stay: the device is still registered when it starts again.
    life_.reset();
    // The pending answer will no longer clear this flag, and a later init() could not register
    // while it stayed set.
    registering_ = false;
    initialised_ = false;
    ids_ = nullptr;
    received_ = nullptr;
    waitingTags_.clear();
}

} // namespace platform
