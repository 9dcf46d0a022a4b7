#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/anim/FrameClock.h"
#include "platform/billing/IBillingService.h"
#include "platform/events/LifeToken.h"
#include "platform/http/HttpClient.h"

namespace platform {

// The desktop's store: the stand-in's loopback purchase page under
// "<base>" (the back end's address followed by "store/"). A purchase posts
// "orders" (product, amount, payload), opens the page the answer names with
// the link opener, then asks for the order's state about once a second on
// the frame clock until it is paid or cancelled. Giving up closes the order
// at the store, then asks its state once more. Nothing blocks the frame: the
// HTTP client is polled once a frame elsewhere.
class DesktopBillingService : public IBillingService {
public:
    using LinkOpener = std::function<bool(const std::string&)>;

    static constexpr double POLL_INTERVAL = 1.0;
    // Polls in a row that get no readable answer before the purchase fails.
    static constexpr int MAX_POLL_FAILURES = 30;

    // `storeBase` ends with "/". Without an opener the platform's `openLink`
    // is used (which a test profile turns into a record of the link).
    DesktopBillingService(std::string storeBase, std::shared_ptr<HttpClient> client,
                          FrameClock& clock = FrameClock::main(), LinkOpener opener = nullptr);
    ~DesktopBillingService() override;
    DesktopBillingService(const DesktopBillingService&) = delete;
    DesktopBillingService& operator=(const DesktopBillingService&) = delete;

    bool purchase(const std::string& product, std::int64_t amount, const std::string& payload,
                  Callback done) override;
    void cancel() override;
    bool isOpen() const override { return phase_ != Phase::Idle; }

    const std::string& storeBase() const { return base_; }
    // The order being waited on (empty before the store has answered).
    const std::string& orderId() const { return order_; }

    // The store's answers, read as outside input.
    struct OrderAnswer {
        std::string order, page;
    };
    enum class OrderState { Pending, Paid, Cancelled, Unreadable };
    struct StateAnswer {
        OrderState state = OrderState::Unreadable;
        std::string token;  // only for Paid
    };
    // The order made: a store id and a page on the store's own origin that
    // the link opener would take; nothing for anything else.
    static std::optional<OrderAnswer> readOrder(const std::string& storeBase, const HttpResponse& r);
    // A paid state without a usable token is unreadable.
    static StateAnswer readState(const HttpResponse& r);

    // An order id or purchase token as the store may hand it out: 1 to 128
    // of [A-Za-z0-9_-], so it is also safe as one path segment.
    static bool isStoreId(const std::string& text);
    // True when `page` is an address on the same scheme, host and port as
    // `base` (the store never sends the player anywhere else).
    static bool sameOrigin(const std::string& base, const std::string& page);

private:
    enum class Phase { Idle, Ordering, Waiting, Closing };
    void onOrder(const HttpResponse& r);
    void tick(double dt);
    void onState(const HttpResponse& r);
    void pollFailed(const std::string& why);
    void finish(BillingState state, std::string token, std::string detail);
    void stop();

    std::string base_;
    std::shared_ptr<HttpClient> client_;
    FrameClock& clock_;
    LinkOpener opener_;
    Phase phase_ = Phase::Idle;
    Callback done_;
    std::string order_;
    HttpClient::Handle request_ = 0;
    ClockHandle ticker_ = 0;
    double sinceAsked_ = 0;
    int failures_ = 0;
    // Given up before the store answered the order.
    bool cancelAsked_ = false;
    // Answers and ticks of a purchase that ended find nothing to do.
    LifeToken life_;
};

} // namespace platform
