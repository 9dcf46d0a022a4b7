#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "data/remote/DataLoaderRequest.h"
#include "data/remote/ServerError.h"

// One request to the back end with its answer checked: the success callback
// receives the envelope's data `d`, the failure callback a ServerError.
// Exactly one of them runs, once; afterwards the loader lets go of both.
class DataLoader : public std::enable_shared_from_this<DataLoader> {
public:
    using OnData = std::function<void(const nlohmann::json&)>;
    using OnFail = std::function<void(const ServerError&)>;

    DataLoader(std::string apiRoot, std::optional<std::string> token, std::shared_ptr<IHttpTransport> transport);

    void load(const std::string& path, const platform::HttpFields& fields, OnData onData, OnFail onFail,
              const std::string& method = "POST");

    // The checks on an answer's text, in order: JSON at all (and not null),
    // `v` above the client's version, an `err` list, a data `d`.
    struct Outcome {
        std::optional<nlohmann::json> data;
        std::optional<ServerError> error;
    };
    static Outcome read(std::string_view text);
    // The envelope's `v` as a number: a number, or a text that spells one;
    // none for anything else.
    static std::optional<double> versionOf(const nlohmann::json& v);
    // The id a transport failure is reported with.
    static std::int32_t idOf(const platform::HttpResponse& failure);

private:
    void deliver(Outcome outcome);

    std::string root_;
    std::optional<std::string> token_;
    std::shared_ptr<IHttpTransport> transport_;
    std::string path_;
    OnData onData_;
    OnFail onFail_;
};
