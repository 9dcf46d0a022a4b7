/*
 * Sends GET and POST requests through libcurl's multi interface without blocking the caller. The
 * request methods meet in start, which checks the address, sets up a transfer and returns a
 * handle; poll moves the transfers along and finish hands the answer to the callback. Refused
 * requests wait in ready_, so the caller hears of them from poll as well. Nothing advances unless
 * poll runs, called directly or through the runtime given to attach. A cancelled request, or one
 * whose owner has gone, ends without a callback.
 */
#include "platform/http/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>

#include "platform/events/PlatformLog.h"
#include "platform/runtime/Runtime.h"

namespace platform {

namespace {

void globalInit() {
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)done;
}

// A code in neither list ends as Other, among them CURLE_UNSUPPORTED_PROTOCOL, which poll turns
// into Security after a redirect.
HttpFailure classify(CURLcode code) {
    switch (code) {
    case CURLE_OK:
        return HttpFailure::None;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_WRITE_ERROR:
    case CURLE_READ_ERROR:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_HTTP3:
    case CURLE_QUIC_CONNECT_ERROR:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING:
        return HttpFailure::InputOutput;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
    case CURLE_USE_SSL_FAILED:
        return HttpFailure::Security;
    default:
        return HttpFailure::Other;
    }
}

std::string lower(std::string s) {
    // tolower is undefined for negative values, which a plain char may hold for bytes from 128 up.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Scheme and host of an absolute address; false when it does not parse.
bool splitUrl(const std::string& url, std::string& scheme, std::string& host) {
    CURLU* u = curl_url();
    if (!u) return false;
    bool ok = false;
    // With no flags set libcurl does not guess a missing scheme, so a bare host name is refused
    // here.
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* s = nullptr;
        char* h = nullptr;
        if (curl_url_get(u, CURLUPART_SCHEME, &s, 0) == CURLUE_OK &&
            curl_url_get(u, CURLUPART_HOST, &h, 0) == CURLUE_OK) {
            scheme = lower(s);
            host = lower(h);
            ok = true;
        }
        curl_free(s);
        curl_free(h);
    }
    curl_url_cleanup(u);
    return ok;
}

std::shared_ptr<HttpClient>& sharedSlot() {
    static std::shared_ptr<HttpClient> client;
    return client;
}

} // namespace

// State of one request, kept on the heap so that its address stays the same while the unique_ptr
// moves into the map: libcurl holds raw pointers to the object and to its error buffer. A refused
// request has one too, with easy left null.
struct HttpClient::Transfer {
    CURL* easy = nullptr;
    Callback done;
    std::weak_ptr<const void> owner;
    bool hasOwner = false;
    std::string body;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    char error[CURL_ERROR_SIZE] = {0};
    curl_slist* headers = nullptr;

    // The easy handle goes first because libcurl uses the header list without copying it. A handle
    // still in the multi set must be taken out before this runs.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }

    bool ownerGone() const { return hasOwner && owner.expired(); }

    static size_t write(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        const size_t n = size * count;
        // An answer of exactly maxBytes passes; one byte more sets the flag, by which poll tells
        // this case from other write errors.
        if (t->body.size() + n > t->maxBytes) {
            t->tooLarge = true;
            return 0;  // aborts the transfer with a write error
        }
        t->body.append(data, n);
        return n;
    }
};

HttpClient::HttpClient(HttpOptions options) : options_(std::move(options)) {
    globalInit();
    multi_ = curl_multi_init();
    if (!multi_) logError("http: could not create the transfer set");
}

// The handlers registered with the runtime capture this, so they go first; the multi handle goes
// last, after its transfers have been removed.
HttpClient::~HttpClient() {
    detach();
    cancelAll();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

// Keeps letters, digits and - . _ ~ and writes other bytes as a percent sign and two hex digits:
// 0xC3 splits into 12 and 3 and becomes %C3. A space becomes %20, not a plus sign.
std::string HttpClient::encodeComponent(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

std::string HttpClient::encodeForm(const HttpFields& fields) {
    std::string out;
    for (const auto& [key, value] : fields) {
        // The equals sign of the first pair makes out non-empty even when key and value are empty,
        // so the separator is not lost.
        if (!out.empty()) out.push_back('&');
        out += encodeComponent(key);
        out.push_back('=');
        out += encodeComponent(value);
    }
    return out;
}

bool HttpClient::isLoopbackHost(const std::string& rawHost) {
    std::string host = lower(rawHost);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    if (host == "localhost" || host == "::1" || host == "0:0:0:0:0:0:0:1") return true;
    // 127.0.0.0/8 in dotted decimal, four parts, each 0..255.
    int parts = 0;
    std::size_t i = 0;
    int first = -1;
    while (i <= host.size()) {
        std::size_t j = host.find('.', i);
        if (j == std::string::npos) j = host.size();
        // An empty part fails, so an empty host, a doubled dot and a trailing dot are refused. The
        // limit of three digits also keeps v at 999 or less.
        if (j == i || j - i > 3) return false;
        int v = 0;
        for (std::size_t k = i; k < j; ++k) {
            if (!std::isdigit(static_cast<unsigned char>(host[k]))) return false;
            v = v * 10 + (host[k] - '0');
        }
        if (v > 255) return false;
        if (parts == 0) first = v;
        ++parts;
        i = j + 1;
    }
    return parts == 4 && first == 127;
}

HttpClient::Handle HttpClient::postForm(const std::string& url, const HttpFields& fields, Callback done,
                                        std::weak_ptr<const void> owner) {
    const std::string body = encodeForm(fields);
    return start(url, &body, std::move(done), std::move(owner));
}

HttpClient::Handle HttpClient::get(const std::string& url, Callback done, std::weak_ptr<const void> owner) {
    return start(url, nullptr, std::move(done), std::move(owner));
}

HttpClient::Handle HttpClient::postBody(const std::string& url, const std::string& body,
                                       const std::string& contentType, const std::vector<std::string>& headers,
                                       Callback done, std::weak_ptr<const void> owner) {
    std::vector<std::string> lines;
    lines.push_back("Content-Type: " + contentType);
    // A line break inside a header would start another header line, so such entries are left out.
    for (const auto& h : headers)
        if (h.find_first_of("\r\n") == std::string::npos) lines.push_back(h);
    return start(url, &body, std::move(done), std::move(owner), &lines);
}

HttpClient::Handle HttpClient::start(const std::string& url, const std::string* formBody, Callback done,
                                     std::weak_ptr<const void> owner, const std::vector<std::string>* headers) {
    const Handle handle = nextHandle_++;
    auto t = std::make_unique<Transfer>();
    t->done = std::move(done);
    // An empty weak pointer is "no owner"; a weak pointer to something already
    // gone is an owner that has left.
    const std::weak_ptr<const void> empty;
    t->hasOwner = owner.owner_before(empty) || empty.owner_before(owner);
    t->owner = std::move(owner);
    t->maxBytes = options_.maxAnswerBytes;

    // Queues the answer instead of calling back at once, so the caller holds the handle before its
    // callback runs. The transfer is stored as well, which keeps isPending true and lets finish
    // find the callback. This moves t away, so start must return straight after it.
    auto refuse = [&](HttpFailure kind, const char* why) {
        HttpResponse r;
        r.failure = kind;
        r.detail = why;
        transfers_.emplace(handle, std::move(t));
        ready_.emplace_back(handle, std::move(r));
        return handle;
    };

    std::string scheme, host;
    if (!splitUrl(url, scheme, host)) return refuse(HttpFailure::Other, "malformed address");
    if (scheme != "https" && scheme != "http") return refuse(HttpFailure::Other, "unsupported scheme");
    if (scheme == "http" && !(options_.allowLoopbackHttp && isLoopbackHost(host)))
        return refuse(HttpFailure::Security, "plain http refused");
    if (!multi_) return refuse(HttpFailure::Other, "no transfer set");

    CURL* e = curl_easy_init();
    if (!e) return refuse(HttpFailure::Other, "could not create a transfer");
    t->easy = e;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options_.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, options_.caFile.c_str());
    // libcurl takes whole milliseconds: 2.5 seconds become 2500, and a result of 0 would mean no
    // time limit.
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(options_.timeoutSeconds * 1000.0));
    curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::write);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
    // Through this number poll gets from a finished easy handle back to the map entry.
    curl_easy_setopt(e, CURLOPT_PRIVATE, reinterpret_cast<void*>(static_cast<std::uintptr_t>(handle)));
    if (formBody) {
        // A post goes out at most once. libcurl sends a request again, unasked,
        // when a reused connection closes before any answer; the server may
        // have acted on the first copy (a purchase, a sign-out). On a
        // connection of its own, closed after it, a lost answer is a failure
        // the caller hears of.
        curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // The size must be set before COPYPOSTFIELDS, which otherwise copies up to the first zero
        // byte. The copy lets the caller's body go once start returns.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(formBody->size()));
        curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, formBody->c_str());
        if (headers) {
            for (const auto& h : *headers) t->headers = curl_slist_append(t->headers, h.c_str());
            curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
        }
    } else {
        // Web pictures are often moved; follow, but never away from https.
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
        // This covers a loopback http request too: a redirect from it to another http address
        // fails.
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    }
    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), e) != CURLM_OK) {
        // Cleared so that neither finish nor the Transfer destructor touches the freed handle.
        t->easy = nullptr;
        curl_easy_cleanup(e);
        return refuse(HttpFailure::Other, "could not start the transfer");
    }
    transfers_.emplace(handle, std::move(t));
    return handle;
}

void HttpClient::remove(Handle handle) {
    auto it = transfers_.find(handle);
    if (it == transfers_.end()) return;
    // The handle must leave the multi set before the erase frees it.
    if (it->second->easy && multi_) curl_multi_remove_handle(static_cast<CURLM*>(multi_), it->second->easy);
    transfers_.erase(it);
}

void HttpClient::cancel(Handle handle) {
    // A refused request sits in both containers, so both are cleared of it; its callback does not
    // run.
    remove(handle);
    ready_.erase(std::remove_if(ready_.begin(), ready_.end(), [&](const auto& r) { return r.first == handle; }),
                 ready_.end());
}

void HttpClient::cancelAll() {
    while (!transfers_.empty()) remove(transfers_.begin()->first);
    ready_.clear();
}

bool HttpClient::isPending(Handle handle) const { return transfers_.count(handle) != 0; }
std::size_t HttpClient::pendingCount() const { return transfers_.size(); }

void HttpClient::finish(Handle handle, HttpResponse response) {
    auto it = transfers_.find(handle);
    // The entry is missing when an earlier callback of the same poll cancelled it.
    if (it == transfers_.end()) return;
    // Taken out of the map before the callback, which may then start or cancel requests and for
    // which isPending already gives false.
    std::unique_ptr<Transfer> t = std::move(it->second);
    if (t->easy && multi_) curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
    transfers_.erase(it);
    if (t->ownerGone() || !t->done) return;
    try {
        t->done(response);
    } catch (...) {
        // The exception's text may quote the answer, which is never logged.
        logError("http: an answer handler failed");
    }
}

void HttpClient::poll() {
    // Requests whose owner is gone are dropped without a word.
    std::vector<Handle> gone;
    // Collected first because cancel erases from the map being walked.
    for (const auto& [h, t] : transfers_)
        if (t->ownerGone()) gone.push_back(h);
    for (Handle h : gone) cancel(h);

    // Refusals are answered on the next poll, never inside the request call.
    auto refused = std::move(ready_);
    ready_.clear();
    // Walks the list moved out of ready_, so a request refused inside one of these callbacks waits
    // for the next poll.
    for (auto& [h, r] : refused) finish(h, std::move(r));

    if (!multi_) return;
    auto* m = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(m, &running);
    std::vector<std::pair<Handle, HttpResponse>> done;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(m, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        void* priv = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
        const auto h = static_cast<Handle>(reinterpret_cast<std::uintptr_t>(priv));
        auto it = transfers_.find(h);
        if (it == transfers_.end()) continue;
        Transfer& t = *it->second;
        HttpResponse r;
        const CURLcode code = msg->data.result;
        // Checked first, because the result code would say no more than write error.
        if (t.tooLarge) {
            r.failure = HttpFailure::InputOutput;
            r.detail = "answer too large";
        } else {
            r.failure = classify(code);
            long redirects = 0;
            curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_COUNT, &redirects);
            if (code == CURLE_UNSUPPORTED_PROTOCOL && redirects > 0) {
                // The first address passed the scheme check before the
                // transfer started, so this is a move to an address the
                // policy refuses (away from https): a security failure, as
                // that address would have been when asked for directly.
                r.failure = HttpFailure::Security;
            }
            if (r.failure == HttpFailure::None) {
                // A completed HTTP exchange gets here whatever its status, so a 404 has failure
                // None and the caller must look at status.
                curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
                r.body = std::move(t.body);
            } else {
                // The buffer holds libcurl's detailed text if it wrote one; the fallback is the
                // general text for the code.
                r.detail = t.error[0] ? t.error : curl_easy_strerror(code);
            }
        }
        done.emplace_back(h, std::move(r));
    }
    // Answer after reading every message, so a callback that starts or
    // cancels requests cannot disturb the message queue.
    for (auto& [h, r] : done) finish(h, std::move(r));
}

void HttpClient::waitForActivity(int maxMillis) {
    // A queued refusal needs no network, so waiting would only delay its answer.
    if (!multi_ || !ready_.empty()) return;
    int fds = 0;
    curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, maxMillis, &fds);
}

void HttpClient::attach(Runtime& runtime) {
    // Attaching again must not leave the old handlers registered beside the new ones.
    detach();
    runtime_ = &runtime;
    frameHandle_ = runtime.addFrameHandler([this](double) { poll(); });
    backgroundHandle_ = runtime.addBackgroundFrameHandler([this](double) { poll(); });
}

void HttpClient::detach() {
    // The runtime may have gone first; only a live one holds our handlers.
    if (runtime_ && Runtime::current() == runtime_) {
        runtime_->removeHandler(frameHandle_);
        runtime_->removeHandler(backgroundHandle_);
    }
    runtime_ = nullptr;
    frameHandle_ = backgroundHandle_ = 0;
}

std::shared_ptr<HttpClient> HttpClient::shared() {
    auto& slot = sharedSlot();
    if (!slot) {
        slot = std::make_shared<HttpClient>();
        // Without a runtime at this moment the client stays unattached, and its owner must call
        // attach or poll later.
        if (Runtime* rt = Runtime::current()) slot->attach(*rt);
    }
    return slot;
}

// The given client is not attached here; a null one makes the next shared() create a new one.
void HttpClient::setShared(std::shared_ptr<HttpClient> client) { sharedSlot() = std::move(client); }

} // namespace platform
