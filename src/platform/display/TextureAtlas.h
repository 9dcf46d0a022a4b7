#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Texture.h"

namespace platform {

// One picture holding many named sub-textures, described by a JSON file:
//   { "image": "ui.png", "scale": 1,
//     "textures": [ { "name": "button", "x": 0, "y": 0, "w": 64, "h": 32,
//                     "frameX": 2, "frameY": 1, "frameW": 68, "frameH": 34 } ] }
// Region values are pixels of the picture; the frame keys are optional and
// describe trimming (where the region sits inside the untrimmed picture).
// See docs/architecture.md for the full format.
class TextureAtlas {
public:
    explicit TextureAtlas(TexturePtr texture) : texture_(std::move(texture)) {}

    // Reads the description and the picture it names (beside the file).
    // Null on any failure, with the reason logged and in `error` when given.
    static std::shared_ptr<TextureAtlas> fromFile(const std::string& jsonPath, std::string* error = nullptr);
    // A description already in memory whose picture is given.
    static std::shared_ptr<TextureAtlas> fromJson(const std::string& json, TexturePtr texture,
                                                  std::string* error = nullptr);

    // Region and frame in points of the atlas texture.
    void addRegion(const std::string& name, Rectangle region, const Rectangle* frame = nullptr);
    void removeRegion(const std::string& name);

    TexturePtr getTexture(const std::string& name) const;
    // Every sub-texture whose name begins with `prefix`, sorted by name as
    // text without regard to case.
    std::vector<TexturePtr> getTextures(const std::string& prefix = {}) const;
    std::vector<std::string> getNames(const std::string& prefix = {}) const;
    const TexturePtr& texture() const { return texture_; }
    std::size_t size() const { return textures_.size(); }

private:
    TexturePtr texture_;
    std::map<std::string, TexturePtr> textures_;
};

} // namespace platform
