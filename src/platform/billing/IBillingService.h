#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

enum class BillingState { Paid, Cancelled, Failed };

// How a purchase with real money ended. A paid purchase carries the store's
// purchase token, which the back end verifies with the store before it
// credits anything; a failed one says why, for the log.
struct BillingResult {
    BillingState state = BillingState::Failed;
    std::string token;
    std::string detail;
};

// The device's store as the game reaches it: one purchase open at a time,
// answered on the main thread. The phone build implements it with its
// store's own library; the desktop speaks the stand-in's loopback store.
class IBillingService {
public:
    using Callback = std::function<void(const BillingResult&)>;

    virtual ~IBillingService() = default;

    // Opens the store for `product` at `amount` (whole units of the store's
    // currency). `payload` travels with the order and comes back with its
    // token, so one press of buy is one order however often it is retried.
    // Returns false, keeping nothing, while another purchase is open or for
    // an empty product or payload or a negative amount. Otherwise `done`
    // runs exactly once, on a later frame.
    virtual bool purchase(const std::string& product, std::int64_t amount, const std::string& payload,
                          Callback done) = 0;
    // The player gives up: the store is told to close the order, and the
    // callback then runs with how it ended: cancelled, or paid when the
    // payment was made before the close (so money taken is never lost).
    // Nothing happens when no purchase is open.
    virtual void cancel() = 0;
    virtual bool isOpen() const = 0;
};

} // namespace platform
