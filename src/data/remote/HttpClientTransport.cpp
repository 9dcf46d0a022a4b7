/*
 * Passes back-end requests to the platform's HTTP client and makes sure first that the runtime
 * polls that client, since an answer only arrives through polling.
 */
#include "data/remote/HttpClientTransport.h"

#include "data/remote/BackendAddress.h"
#include "platform/runtime/Runtime.h"

platform::HttpOptions HttpClientTransport::backendOptions() {
    platform::HttpOptions o;
    o.timeoutSeconds = TIMEOUT_SECONDS;
    o.allowLoopbackHttp = BackendAddress::loopbackAllowed();
    return o;
}

HttpClientTransport::HttpClientTransport(platform::HttpOptions options)
    : client_(std::make_shared<platform::HttpClient>(options)) {}

HttpClientTransport::HttpClientTransport(std::shared_ptr<platform::HttpClient> client) : client_(std::move(client)) {
    // A client given from outside is polled by its owner.
    attached_ = true;
}

void HttpClientTransport::attachToRuntime() {
    // Runs before each request. With no current runtime the flag stays false, so the next request
    // tries again; once joined, or with a client given from outside, it does nothing.
    if (attached_) return;
    if (platform::Runtime* rt = platform::Runtime::current()) {
        client_->attach(*rt);
        attached_ = true;
    }
}

void HttpClientTransport::postForm(const std::string& url, const platform::HttpFields& fields, Callback done) {
    attachToRuntime();
    client_->postForm(url, fields, std::move(done));
}

void HttpClientTransport::get(const std::string& url, Callback done) {
    attachToRuntime();
    client_->get(url, std::move(done));
}
