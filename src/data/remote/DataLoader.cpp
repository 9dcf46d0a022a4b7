/*
 * Sends one back-end request and turns its result into a single callback. load hands the transport
 * over and keeps the loader alive through the callbacks it registers; an answer's text goes
 * through read, a transport failure through idOf, and both end in deliver. A loader serves one
 * load, since its transport is given away, and it must be owned by a shared_ptr.
 */
#include "data/remote/DataLoader.h"

#include <charconv>
#include <cmath>

#include "Log.h"
#include "data/remote/AnswerJson.h"
#include "global/URLs.h"

DataLoader::DataLoader(std::string apiRoot, std::optional<std::string> token, std::shared_ptr<IHttpTransport> transport)
    : root_(std::move(apiRoot)), token_(std::move(token)), transport_(std::move(transport)) {}

// Failures other than input/output and security share the unknown id.
std::int32_t DataLoader::idOf(const platform::HttpResponse& failure) {
    switch (failure.failure) {
    case platform::HttpFailure::InputOutput: return ServerError::IO_ERROR;
    case platform::HttpFailure::Security: return ServerError::SECURITY_ERROR;
    default: return ServerError::UNKNOWN_ERROR;
    }
}

// " 3.3 " gives 3.3, while "3.3b" and an empty text give none.
std::optional<double> DataLoader::versionOf(const nlohmann::json& v) {
    if (v.is_number()) return v.get<double>();
    if (!v.is_string()) return std::nullopt;
    // A version sent as text ("3.3") is the number it spells, blanks around it
    // aside; any other text is no version.
    std::string_view t = v.get_ref<const std::string&>();
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!t.empty() && blank(t.front())) t.remove_prefix(1);
    while (!t.empty() && blank(t.back())) t.remove_suffix(1);
    // from_chars does not accept a leading plus sign.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    double out = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), out, std::chars_format::general);
    // The end pointer must reach the end of the text, or trailing characters would be ignored;
    // isfinite rejects "inf" and "nan", which from_chars does parse.
    if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(out)) return std::nullopt;
    return out;
}

DataLoader::Outcome DataLoader::read(std::string_view text) {
    Outcome out;
    auto parsed = AnswerJson::parse(text);
    // The literal null parses well but holds no envelope, so it is reported like broken text, with
    // the raw answer in the message.
    if (!parsed || parsed->is_null()) {
        out.error = ServerError(ServerError::DATA_FORMAT_ERROR, nullptr,
                                std::string(ServerError::PARSE_ERROR_PREFIX) + std::string(text));
        return out;
    }
    const nlohmann::json& envelope = *parsed;
    if (envelope.is_object()) {
        auto v = envelope.find("v");
        // Checked before "err" and "d", so a newer back end asks for an update even when it also
        // sent data. A missing or unreadable version counts as 0, and an equal one passes.
        if (v != envelope.end() && versionOf(*v).value_or(0) > URLs::APP_VERSION) {
            out.error = ServerError(ServerError::FORCE_UPDATE);
            return out;
        }
        auto err = envelope.find("err");
        // A null "err" means no error, and the data is looked at next.
        if (err != envelope.end() && !err->is_null()) {
            out.error = ServerError(ServerError::BAD_REQUEST_ERROR, &*err);
            return out;
        }
        auto d = envelope.find("d");
        if (d != envelope.end() && !d->is_null()) {
            out.data = std::move(*d);
            return out;
        }
    }
    // Reached by valid JSON that is not an object, or by an object with neither an error nor data.
    out.error = ServerError(ServerError::DATA_FORMAT_ERROR);
    return out;
}

void DataLoader::load(const std::string& path, const platform::HttpFields& fields, OnData onData, OnFail onFail,
                      const std::string& method) {
    path_ = path;
    onData_ = std::move(onData);
    onFail_ = std::move(onFail);
    // Captured by both callbacks, so the caller may drop its own pointer while the request runs.
    // shared_from_this throws if no shared_ptr owns the loader.
    auto self = shared_from_this();
    // The transport keeps this loader until it answers; the loader lets go of
    // the transport, so no cycle outlives a request that never ends.
    DataLoaderRequest request(root_, token_, std::move(transport_));
    transport_ = nullptr;
    request.load(
        path, fields, [self](const std::string& text) { self->deliver(read(text)); },
        [self](const platform::HttpResponse& failure) {
            Log::ee("Back end $$: transport failure: $$", self->path_, failure.detail);
            Outcome out;
            out.error = ServerError(idOf(failure));
            self->deliver(std::move(out));
        },
        method);
}

// The one exit for answers and failures. A callback may release the last outside reference or what
// the other callback holds, so nothing here relies on the members' callbacks once they run.
void DataLoader::deliver(Outcome outcome) {
    // Callbacks are taken out first: the loader is spent whatever they do.
    auto onData = std::move(onData_);
    auto onFail = std::move(onFail_);
    // A moved-from std::function has an unspecified state, so both are emptied explicitly; a
    // further call would then find nothing to run.
    onData_ = nullptr;
    onFail_ = nullptr;
    if (outcome.data) {
        Log::ii("Back end $$: data", path_);
        if (onData) onData(*outcome.data);
    } else if (outcome.error) {
        Log::ii("Back end $$: ServerError #$$", path_, outcome.error->id);
        if (onFail) onFail(*outcome.error);
    }
}
