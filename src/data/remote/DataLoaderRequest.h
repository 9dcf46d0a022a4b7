#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/remote/IHttpTransport.h"

// One raw request to the back end: the API root followed by the path, the
// form URL-encoded, the login token added as the field `tkn` when one is set.
// It ends in exactly one callback: the answer's text (2xx answers) or the
// transport's failure notice. An answer with any other status is an
// input/output failure: it is the server's or a proxy's, not an envelope.
class DataLoaderRequest {
public:
    using OnResult = std::function<void(const std::string&)>;
    using OnFail = std::function<void(const platform::HttpResponse&)>;

    DataLoaderRequest(std::string apiRoot, std::optional<std::string> token, std::shared_ptr<IHttpTransport> transport);

    // GET sends the form as the query; POST as the body. A path that is not
    // a plain "/name" (letters, digits, '_', '-', '/') is refused as an
    // "other" failure before anything is sent, so the token never travels to
    // an address the root does not name.
    void load(const std::string& path, const platform::HttpFields& fields, OnResult onResult, OnFail onFail,
              const std::string& method = "GET");

    static bool isPlainPath(const std::string& path);

private:
    std::string root_;
    std::optional<std::string> token_;
    std::shared_ptr<IHttpTransport> transport_;
};
