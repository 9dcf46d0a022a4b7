#pragma once
#include <memory>

#include "data/remote/IHttpTransport.h"

// The back-end transport over the platform's HTTP client. The client is
// polled once a frame by the live runtime, which it joins on its first
// request (or by whoever calls poll(), such as tests and tools).
class HttpClientTransport : public IHttpTransport {
public:
    // Every back-end request ends after this long, as an input/output failure.
    static constexpr double TIMEOUT_SECONDS = 30.0;

    // The options the back end is reached with: the time-out above and plain
    // http to loopback only when the build allows it.
    static platform::HttpOptions backendOptions();

    explicit HttpClientTransport(platform::HttpOptions options = backendOptions());
    explicit HttpClientTransport(std::shared_ptr<platform::HttpClient> client);

    void postForm(const std::string& url, const platform::HttpFields& fields, Callback done) override;
    void get(const std::string& url, Callback done) override;

    platform::HttpClient& client() { return *client_; }

private:
    void attachToRuntime();
    std::shared_ptr<platform::HttpClient> client_;
    bool attached_ = false;
};
