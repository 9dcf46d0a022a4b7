/*
 * Carries one purchase at a time from order to result through HTTP answers and a ticker on the
 * frame clock. The phase goes from Idle to Ordering, to Waiting once the page is open, and through
 * Closing if the player gives up then. `request_` holds the request whose answer is awaited, and
 * polling pauses while it is set. Each ending passes through `finish`, which resets everything
 * with `stop` before it reports. Answers from the store are checked for shape, id characters and
 * origin before they are used.
 */
#include "platform/billing/DesktopBillingService.h"

#include <cctype>
#include <tuple>

#include "platform/events/PlatformLog.h"
#include "platform/json/JsonParse.h"
#include "platform/runtime/Links.h"

namespace platform {

namespace {
// The answer's JSON object, or nothing for a failed transfer, a status other
// than 200 or a body that is not a JSON object.
std::optional<nlohmann::json> objectOf(const HttpResponse& r) {
    if (!r.ok() || r.status != 200) return std::nullopt;
    auto j = parseJson(r.body);
    if (!j || !j->is_object()) return std::nullopt;
    return j;
}

// A missing key and a value of another type both read as empty, which `isStoreId` and `sameOrigin`
// then refuse.
std::string stringAt(const nlohmann::json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// "scheme://host[:port]" of an absolute address, empty when it has none.
std::string originOf(const std::string& url) {
    const auto scheme = url.find("://");
    if (scheme == std::string::npos || scheme == 0) return {};
    const auto end = url.find_first_of("/?#", scheme + 3);
    const auto origin = url.substr(0, end);
    return origin.size() > scheme + 3 ? origin : std::string();
}
} // namespace

DesktopBillingService::DesktopBillingService(std::string storeBase, std::shared_ptr<HttpClient> client,
                                             FrameClock& clock, LinkOpener opener)
    : base_(std::move(storeBase)), client_(std::move(client)), clock_(clock), opener_(std::move(opener)) {}

// Ends a purchase under way without running its callback.
DesktopBillingService::~DesktopBillingService() { stop(); }

bool DesktopBillingService::isStoreId(const std::string& text) {
    if (text.empty() || text.size() > 128) return false;
    // The characters are taken as unsigned because std::isalnum is undefined for negative values.
    // Slashes, dots and percent signs are refused, which matters because an order id is appended
    // to request addresses.
    for (unsigned char c : text)
        if (!std::isalnum(c) && c != '-' && c != '_') return false;
    return true;
}

bool DesktopBillingService::sameOrigin(const std::string& base, const std::string& page) {
    const auto origin = originOf(base), pageOrigin = originOf(page);
    if (origin.empty() || pageOrigin.empty()) return false;
    // Only a path may follow the origin: an address that goes straight on with "?" or "#" is
    // refused.
    if (page.size() != pageOrigin.size() && page[pageOrigin.size()] != '/') return false;
    if (pageOrigin == origin) return true;
    // The store names its page by the address it was reached on: a loopback
    // back end may be given as "localhost" and answer with "127.0.0.1".
    const auto parts = [](const std::string& o) {
        const auto schemeEnd = o.find("://");
        const std::string scheme = o.substr(0, schemeEnd), authority = o.substr(schemeEnd + 3);
        const auto colon = authority.rfind(':');
        // A colon inside the brackets of an IPv6 host is no port separator. "[::1]" still has "]"
        // after its last colon, so it has no port, while "[::1]:8080" splits into host and 8080.
        const bool hasPort = colon != std::string::npos && authority.find(']', colon) == std::string::npos;
        return std::tuple{scheme, hasPort ? authority.substr(0, colon) : authority,
                          hasPort ? authority.substr(colon + 1) : std::string()};
    };
    const auto [scheme, host, port] = parts(origin);
    const auto [pageScheme, pageHost, pagePort] = parts(pageOrigin);
    return scheme == pageScheme && port == pagePort && HttpClient::isLoopbackHost(host) &&
           HttpClient::isLoopbackHost(pageHost);
}

bool DesktopBillingService::purchase(const std::string& product, std::int64_t amount, const std::string& payload,
                                     Callback done) {
    // Tested before any member is changed, so a refused call leaves an open purchase and its
    // callback untouched.
    if (phase_ != Phase::Idle || product.empty() || payload.empty() || amount < 0 || !client_) return false;
    phase_ = Phase::Ordering;
    done_ = std::move(done);
    order_.clear();
    failures_ = 0;
    cancelAsked_ = false;
    request_ = client_->postForm(base_ + "orders",
                                 {{"product", product}, {"amount", std::to_string(amount)}, {"payload", payload}},
                                 [this](const HttpResponse& r) {
                                     // Cleared first, because the request is over: `stop`, reached
                                     // through `finish`, must not cancel it, and `tick` sends
                                     // nothing while it is set.
                                     request_ = 0;
                                     onOrder(r);
                                 },
                                 life_.watch());
    return true;
}

std::optional<DesktopBillingService::OrderAnswer> DesktopBillingService::readOrder(const std::string& storeBase,
                                                                                   const HttpResponse& r) {
    const auto j = objectOf(r);
    if (!j) return std::nullopt;
    OrderAnswer a{stringAt(*j, "order"), stringAt(*j, "page")};
    if (!isStoreId(a.order) || !sameOrigin(storeBase, a.page) || !isOpenableLink(a.page)) return std::nullopt;
    return a;
}

// The default answer is Unreadable, so an unknown state, a bad body and a paid state with an
// unusable token all count as a failed poll and the order is asked for again.
DesktopBillingService::StateAnswer DesktopBillingService::readState(const HttpResponse& r) {
    const auto j = objectOf(r);
    if (!j) return {};
    const auto state = stringAt(*j, "state");
    if (state == "pending") return {OrderState::Pending, {}};
    if (state == "cancelled") return {OrderState::Cancelled, {}};
    if (state == "paid") {
        auto token = stringAt(*j, "token");
        if (isStoreId(token)) return {OrderState::Paid, std::move(token)};
    }
    return {};
}

void DesktopBillingService::onOrder(const HttpResponse& r) {
    const auto a = readOrder(base_, r);
    // While ordering, `cancel` can only set this flag, since the order's id is not known until
    // this answer.
    if (cancelAsked_) {
        // The page was never shown, so nothing can be paid: close the order and end.
        if (a && client_) client_->postForm(base_ + "pay/" + a->order, {{"action", "cancel"}}, nullptr);
        // The close request above was sent without keeping its handle or tying it to `life_`, so
        // the reset in here does not cancel it.
        finish(BillingState::Cancelled, {}, {});
        return;
    }
    if (!a) {
        finish(BillingState::Failed, {},
               !r.ok() ? "the store is unreachable" : r.status != 200 ? "the store refused the order"
                                                                       : "the store's order answer is unreadable");
        return;
    }
    const bool opened = opener_ ? opener_(a->page) : openLink(a->page);
    if (!opened) {
        finish(BillingState::Failed, {}, "the purchase page could not be opened");
        return;
    }
    order_ = a->order;
    phase_ = Phase::Waiting;
    // Counting starts at zero, so the first question goes out a full interval after the page was
    // opened.
    sinceAsked_ = 0;
    ticker_ = clock_.addFunction([this](double dt) { tick(dt); }, life_.watch());
}

void DesktopBillingService::tick(double dt) {
    // Time counts only while no request is open, so a slow answer delays the next question instead
    // of piling up requests. With frames of 0.016 s a question goes out on the 63rd tick, at 1.008
    // s.
    if (phase_ != Phase::Waiting || request_ != 0) return;
    sinceAsked_ += dt;
    if (sinceAsked_ < POLL_INTERVAL) return;
    sinceAsked_ = 0;
    request_ = client_->get(base_ + "orders/" + order_,
                            [this](const HttpResponse& r) {
                                request_ = 0;
                                onState(r);
                            },
                            life_.watch());
}

void DesktopBillingService::onState(const HttpResponse& r) {
    auto a = readState(r);
    switch (a.state) {
    // A readable answer clears the count, so only failures in a row add up: 29 bad polls and one
    // pending start again from zero.
    case OrderState::Pending: failures_ = 0; break;
    case OrderState::Cancelled: finish(BillingState::Cancelled, {}, {}); break;
    case OrderState::Paid: finish(BillingState::Paid, std::move(a.token), {}); break;
    case OrderState::Unreadable: pollFailed(r.ok() ? "an unreadable order state" : "the store is unreachable"); break;
    }
}

void DesktopBillingService::pollFailed(const std::string& why) {
    // The reason reported is that of the last failed poll; those of earlier ones are dropped.
    if (++failures_ < MAX_POLL_FAILURES) return;
    finish(BillingState::Failed, {}, why);
}

void DesktopBillingService::finish(BillingState state, std::string token, std::string detail) {
    if (state == BillingState::Failed) logError("billing: " + detail);
    // `stop` clears `done_`, so the callback is moved out first. It runs last, when the phase is
    // Idle again, so it may start the next purchase from inside; nothing after it here touches a
    // member.
    auto done = std::move(done_);
    stop();
    if (done) done(BillingResult{state, std::move(token), std::move(detail)});
}

// What happens depends on the phase: Ordering defers to `onOrder`, Waiting closes the order now,
// Idle and Closing ignore the call.
void DesktopBillingService::cancel() {
    if (phase_ == Phase::Ordering) cancelAsked_ = true;
    if (phase_ != Phase::Waiting) return;
    // The order is closed at the store, so the page can no longer take money
    // for a purchase nobody waits on; a payment made just before still counts.
    phase_ = Phase::Closing;
    if (ticker_) clock_.remove(ticker_);
    ticker_ = 0;
    // A poll still in flight is dropped before its handle is overwritten, so its answer cannot end
    // the purchase while the order is being closed.
    if (request_ && client_) client_->cancel(request_);
    request_ = client_->postForm(base_ + "pay/" + order_, {{"action", "cancel"}},
                                 [this](const HttpResponse&) {
                                     // The answer to the close is not examined; the state asked
                                     // for afterwards decides. The new handle replaces the
                                     // finished one, so `stop` can still cancel this second step.
                                     request_ = client_->get(base_ + "orders/" + order_,
                                                             [this](const HttpResponse& r) {
                                                                 request_ = 0;
                                                                 auto a = readState(r);
                                                                 // Only a readable paid state with its token counts
                                                                 // as paid; every other answer ends as cancelled.
                                                                 if (a.state == OrderState::Paid)
                                                                     finish(BillingState::Paid, std::move(a.token), {});
                                                                 else
                                                                     finish(BillingState::Cancelled, {}, {});
                                                             },
                                                             life_.watch());
                                 },
                                 life_.watch());
}

// Returns every member of a purchase to its idle value and may be called when nothing is open. It
// drops the callback without running it, so `finish` takes it out beforehand.
void DesktopBillingService::stop() {
    if (ticker_) clock_.remove(ticker_);
    ticker_ = 0;
    if (request_ && client_) client_->cancel(request_);
    request_ = 0;
    // Ends the watches handed to this purchase's requests and ticker; the next purchase takes new
    // ones.
    life_.reset();
    phase_ = Phase::Idle;
    done_ = nullptr;
    order_.clear();
    failures_ = 0;
    cancelAsked_ = false;
}

} // namespace platform
