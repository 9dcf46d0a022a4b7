/*
 * Turns a JSON description and a picture into named sub-textures that share the picture's pixels.
 * Both loaders need the picture first, since its scale and size are used to convert and check the
 * regions; the file loader also finds and decodes it. Each entry is then checked, converted from
 * pixels to points and added to the map that the lookups read. One bad entry fails the whole load,
 * so a caller gets either a complete atlas or null.
 */
#include "platform/display/TextureAtlas.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/display/TextureRegistry.h"
#include "platform/json/JsonParse.h"
#include "platform/events/PlatformLog.h"

namespace platform {
namespace {

// Logs the reason, copies it to the caller when asked, and returns false so that a check can fail
// in one statement.
bool fail(std::string* error, const std::string& why) {
    logError("texture atlas: " + why);
    if (error) *error = why;
    return false;
}

// A finite number under `key`, or false.
bool number(const nlohmann::json& o, const char* key, float& out) {
    // On failure `out` keeps its value, which lets callers preset a default. Magnitudes above one
    // million are refused along with missing and non-numeric values.
    auto it = o.find(key);
    if (it == o.end() || !it->is_number()) return false;
    const double v = it->get<double>();
    if (!std::isfinite(v) || std::fabs(v) > 1e6) return false;
    out = static_cast<float>(v);
    return true;
}

// Stops at the first bad entry, leaving earlier ones in the atlas; both callers then drop that
// atlas. An empty list is valid.
bool readRegions(TextureAtlas& atlas, const nlohmann::json& doc, std::string* error) {
    auto list = doc.find("textures");
    if (list == doc.end() || !list->is_array()) return fail(error, "\"textures\" must be a list");
    const float s = atlas.texture()->scale();
    for (const auto& t : *list) {
        if (!t.is_object() || !t.contains("name") || !t["name"].is_string())
            return fail(error, "every texture needs a \"name\"");
        const std::string name = t["name"].get<std::string>();
        Rectangle r;
        if (!number(t, "x", r.x) || !number(t, "y", r.y) || !number(t, "w", r.width) || !number(t, "h", r.height) ||
            r.width <= 0 || r.height <= 0 || r.x < 0 || r.y < 0)
            return fail(error, "texture \"" + name + "\" needs x, y, w and h");
        // The bounds check is made in base pixels, before conversion, so a wrong entry is reported
        // instead of being silently clipped later by `fromTexture`.
        const auto& base = *atlas.texture()->base();
        if (r.right() > static_cast<float>(base.width()) || r.bottom() > static_cast<float>(base.height()))
            return fail(error, "texture \"" + name + "\" lies outside the picture");
        // `addRegion` expects points and `fromTexture` multiplies by the scale again: at scale 2,
        // x 64 becomes 32 here and 64 once more there.
        Rectangle regionPoints{r.x / s, r.y / s, r.width / s, r.height / s};
        Rectangle frame;
        // A frame counts only when both its width and height are given; otherwise the entry is
        // added untrimmed. The offsets are optional, so the results of reading them are not
        // checked.
        if (number(t, "frameW", frame.width) && number(t, "frameH", frame.height)) {
            number(t, "frameX", frame.x);
            number(t, "frameY", frame.y);
            frame = {frame.x / s, frame.y / s, frame.width / s, frame.height / s};
            atlas.addRegion(name, regionPoints, &frame);
        } else {
            atlas.addRegion(name, regionPoints);
        }
    }
    return true;
}

} // namespace

std::shared_ptr<TextureAtlas> TextureAtlas::fromJson(const std::string& json, TexturePtr texture, std::string* error) {
    if (!texture) {
        fail(error, "no picture");
        return nullptr;
    }
    const auto parsed = parseJson(json);
    if (!parsed || !parsed->is_object()) {
        fail(error, "not a JSON object");
        return nullptr;
    }
    auto atlas = std::make_shared<TextureAtlas>(std::move(texture));
    if (!readRegions(*atlas, *parsed, error)) return nullptr;
    return atlas;
}

std::shared_ptr<TextureAtlas> TextureAtlas::fromFile(const std::string& jsonPath, std::string* error) {
    std::ifstream f(jsonPath, std::ios::binary);
    if (!f) {
        fail(error, "cannot open " + jsonPath);
        return nullptr;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    // A parse failure becomes a JSON null, which the object check below rejects, so one message
    // covers both cases.
    nlohmann::json doc = parseJson(ss.str()).value_or(nlohmann::json());
    if (!doc.is_object() || !doc.contains("image") || !doc["image"].is_string()) {
        fail(error, jsonPath + " needs an \"image\"");
        return nullptr;
    }
    const std::string image = doc["image"].get<std::string>();
    const std::filesystem::path imagePath(image);
    // The picture lies beside the description; no other folder is reached.
    if (image.empty() || imagePath.is_absolute() || imagePath.has_parent_path()) {
        fail(error, jsonPath + ": \"image\" must be a file name beside the description");
        return nullptr;
    }
    float scale = 1;
    // A missing scale means 1, but one that is present and unusable fails the load instead of
    // falling back.
    if (doc.contains("scale") && (!number(doc, "scale", scale) || scale <= 0)) {
        fail(error, jsonPath + ": \"scale\" must be a positive number");
        return nullptr;
    }
    auto texture = Texture::fromFile((std::filesystem::path(jsonPath).parent_path() / imagePath).string(), scale);
    if (!texture) {
        fail(error, "cannot read the picture " + image);
        return nullptr;
    }
    auto atlas = std::make_shared<TextureAtlas>(std::move(texture));
    if (!readRegions(*atlas, doc, error)) return nullptr;
    return atlas;
}

// The region is clipped to the picture, and a name already in use gets the new sub-texture;
// textures handed out earlier live on through their shared pointers.
void TextureAtlas::addRegion(const std::string& name, Rectangle region, const Rectangle* frame) {
    textures_[name] = Texture::fromTexture(texture_, region, frame);
}

void TextureAtlas::removeRegion(const std::string& name) { textures_.erase(name); }

TexturePtr TextureAtlas::getTexture(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

std::vector<std::string> TextureAtlas::getNames(const std::string& prefix) const {
    return TextureRegistry::namesWithPrefix(textures_, prefix);
}

std::vector<TexturePtr> TextureAtlas::getTextures(const std::string& prefix) const {
    std::vector<TexturePtr> out;
    // The names were just taken from this same map, so `at` finds each of them.
    for (const std::string& n : getNames(prefix)) out.push_back(textures_.at(n));
    return out;
}

} // namespace platform
