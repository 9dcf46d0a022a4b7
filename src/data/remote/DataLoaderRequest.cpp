/*
 * Checks the path, adds the login token to a copy of the form, sends it by GET or POST through the
 * shared transport, and sorts the outcome into answer text or failure.
 */
#include "data/remote/DataLoaderRequest.h"

#include <algorithm>
#include <cctype>

DataLoaderRequest::DataLoaderRequest(std::string apiRoot, std::optional<std::string> token,
                                     std::shared_ptr<IHttpTransport> transport)
    : root_(std::move(apiRoot)), token_(std::move(token)), transport_(std::move(transport)) {}

bool DataLoaderRequest::isPlainPath(const std::string& path) {
    // A lone "/" is too short. Since '.' and '?' are not in the allowed set, "/a/../b" and
    // "/a?x=1" are refused too.
    if (path.size() < 2 || path.front() != '/') return false;
    if (path.find("//") != std::string::npos) return false;
    return std::all_of(path.begin(), path.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '/' || c == '_' || c == '-';
    });
}

void DataLoaderRequest::load(const std::string& path, const platform::HttpFields& fields, OnResult onResult,
                             OnFail onFail, const std::string& method) {
    auto fail = [onFail](platform::HttpFailure kind, std::string detail) {
        platform::HttpResponse r;
        r.failure = kind;
        r.detail = std::move(detail);
        if (onFail) onFail(r);
    };
    // These two refusals call onFail before load returns, so a caller must be ready for its
    // failure callback inside its own call.
    if (!transport_) return fail(platform::HttpFailure::Other, "no transport");
    if (!isPlainPath(path)) return fail(platform::HttpFailure::Other, "refused path");

    platform::HttpFields form = fields;
    if (token_ && !token_->empty()) form.emplace_back("tkn", *token_);

    auto done = [onResult = std::move(onResult), onFail](const platform::HttpResponse& r) {
        if (!r.ok()) {
            if (onFail) onFail(r);
            return;
        }
        // A 302 or 500 arrives here as a completed exchange. It is rebuilt as an input/output
        // failure with the status but without the body.
        if (r.status < 200 || r.status > 299) {
            platform::HttpResponse io;
            io.failure = platform::HttpFailure::InputOutput;
            io.status = r.status;
            io.detail = "HTTP status " + std::to_string(r.status);
            if (onFail) onFail(io);
            return;
        }
        if (onResult) onResult(r.body);
    };

    const std::string url = root_ + path;
    // Any method text other than exactly "GET" is posted.
    if (method == "GET") {
        transport_->get(form.empty() ? url : url + "?" + platform::HttpClient::encodeForm(form), std::move(done));
    } else {
        transport_->postForm(url, form, std::move(done));
    }
}
