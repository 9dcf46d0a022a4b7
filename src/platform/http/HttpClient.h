#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include "platform/http/HttpResponse.h"

namespace platform {

class Runtime;

struct HttpOptions {
    // Every request ends after this long; the end is an input/output failure.
    double timeoutSeconds = 30.0;
    // Plain http is refused (a security failure) unless this is set and the
    // host is a loopback address. Debug builds and tests set it.
    bool allowLoopbackHttp = false;
    // Answers larger than this end as an input/output failure.
    std::size_t maxAnswerBytes = 32u << 20;
    // Certificate bundle for verification; empty uses the system's.
    std::string caFile;
};

using HttpFields = std::vector<std::pair<std::string, std::string>>;

// Form posts and plain GETs over libcurl's multi interface. Nothing blocks:
// `poll()` moves every transfer on and delivers the finished ones, on the
// calling (main) thread, in the order they finished. In the game `attach`
// hooks poll() onto the runtime's frame handlers, both in the foreground and
// in the background, so answers keep arriving while rendering is stopped;
// the runtime's handlers are used rather than the frame clock so that a
// purge of the clock never stalls the network.
class HttpClient {
public:
    using Handle = std::uint64_t;
    using Callback = std::function<void(const HttpResponse&)>;

    explicit HttpClient(HttpOptions options = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    const HttpOptions& options() const { return options_; }
    void setOptions(const HttpOptions& options) { options_ = options; }

    // POST of `fields` as application/x-www-form-urlencoded. With an owner,
    // the callback never runs once the owner is gone (the transfer is dropped).
    Handle postForm(const std::string& url, const HttpFields& fields, Callback done,
                    std::weak_ptr<const void> owner = {});
    Handle get(const std::string& url, Callback done, std::weak_ptr<const void> owner = {});
    // POST of a ready-made body with its content type and extra header lines
    // ("name: value"), e.g. JSON with an authorization header.
    Handle postBody(const std::string& url, const std::string& body, const std::string& contentType,
                    const std::vector<std::string>& headers, Callback done, std::weak_ptr<const void> owner = {});

    // Drops the request; its callback never runs. Unknown handles are ignored.
    void cancel(Handle handle);
    void cancelAll();
    bool isPending(Handle handle) const;
    std::size_t pendingCount() const;

    // Moves transfers on and delivers finished answers. Never blocks.
    void poll();
    // Waits at most `maxMillis` for network activity (tools and tests only;
    // the game never calls it).
    void waitForActivity(int maxMillis);

    // Polls once a frame from the runtime's frame handlers until detached.
    void attach(Runtime& runtime);
    void detach();

    // The client the platform's own modules share (image loaders); made on
    // first use and attached to the live runtime, if any.
    static std::shared_ptr<HttpClient> shared();
    static void setShared(std::shared_ptr<HttpClient> client);

    // "a=1&b=x%20y" (RFC 3986 unreserved characters kept, the rest escaped).
    static std::string encodeForm(const HttpFields& fields);
    static std::string encodeComponent(const std::string& text);
    // True for localhost, 127.0.0.0/8 and ::1.
    static bool isLoopbackHost(const std::string& host);

private:
    struct Transfer;
    Handle start(const std::string& url, const std::string* formBody, Callback done,
                 std::weak_ptr<const void> owner, const std::vector<std::string>* headers = nullptr);
    void finish(Handle handle, HttpResponse response);
    void remove(Handle handle);

    HttpOptions options_;
    void* multi_ = nullptr;
    std::map<Handle, std::unique_ptr<Transfer>> transfers_;
    std::vector<std::pair<Handle, HttpResponse>> ready_;  // refused before starting
    Handle nextHandle_ = 1;
    Runtime* runtime_ = nullptr;
    std::uint64_t frameHandle_ = 0, backgroundHandle_ = 0;
};

} // namespace platform
