#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

// One news item: a picture and a link on the web, and its text.
struct NewsDataModel {
    std::optional<std::string> imagePath;
    std::optional<std::string> text;
    std::optional<std::string> link;

    static NewsDataModel parse(const nlohmann::json& d);
};
