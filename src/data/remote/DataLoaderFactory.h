/*
 * Keeps one API root and one shared transport for many requests, and gives each its own loader
 * built with the token passed in, so the factory itself holds no login state.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "data/remote/DataLoader.h"

// Makes one DataLoader per request, for one API root and transport.
class DataLoaderFactory {
public:
    DataLoaderFactory(std::string apiRoot, std::shared_ptr<IHttpTransport> transport)
        : root_(std::move(apiRoot)), transport_(std::move(transport)) {}

    std::shared_ptr<DataLoader> getDataLoader(const std::optional<std::string>& token) const {
        return std::make_shared<DataLoader>(root_, token, transport_);
    }
    const std::string& apiRoot() const { return root_; }

private:
    std::string root_;
    std::shared_ptr<IHttpTransport> transport_;
};
