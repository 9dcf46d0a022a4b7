#pragma once
#include <functional>
#include <string>

#include "platform/http/HttpClient.h"
#include "platform/http/HttpResponse.h"

// What the back-end client needs of an HTTP client: a URL-encoded form post
// and a GET, each ending in exactly one call of its callback on the main
// thread, never inside the call that started it.
class IHttpTransport {
public:
    using Callback = std::function<void(const platform::HttpResponse&)>;
    virtual ~IHttpTransport() = default;
    virtual void postForm(const std::string& url, const platform::HttpFields& fields, Callback done) = 0;
    virtual void get(const std::string& url, Callback done) = 0;
};
