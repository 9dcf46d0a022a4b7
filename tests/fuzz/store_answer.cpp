// The desktop store's answers read as its purchase reads them: the input is
// the body of an order answer and of an order-state answer alike. Nothing
// may crash; an order read has a store id and a page on the store's own
// address (a loopback name of its host and port), a paid state a store id as its token.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "platform/billing/DesktopBillingService.h"
#include "platform/http/HttpClient.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLogs();
    using platform::DesktopBillingService;
    const std::string base = "http://127.0.0.1:8180/store/";
    platform::HttpResponse r;
    r.status = 200;
    r.body = fuzz::text(data, size);
    if (const auto order = DesktopBillingService::readOrder(base, r)) {
        if (!DesktopBillingService::isStoreId(order->order)) std::abort();
        // http, a loopback host and the store's port, then the path or nothing.
        const std::string& page = order->page;
        if (page.rfind("http://", 0) != 0) std::abort();
        const auto end = page.find('/', 7);
        const std::string authority = page.substr(7, end == std::string::npos ? std::string::npos : end - 7);
        const auto colon = authority.rfind(':');
        if (colon == std::string::npos || authority.substr(colon) != ":8180") std::abort();
        if (!platform::HttpClient::isLoopbackHost(authority.substr(0, colon))) std::abort();
    }
    const auto state = DesktopBillingService::readState(r);
    if (state.state == DesktopBillingService::OrderState::Paid && !DesktopBillingService::isStoreId(state.token))
        std::abort();
    if (state.state != DesktopBillingService::OrderState::Paid && !state.token.empty()) std::abort();
    return 0;
}
