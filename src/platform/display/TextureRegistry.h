#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"

namespace platform {

// Every texture known by name: single pictures and the sub-textures of
// atlases. A texture added later under a name already in use replaces the
// earlier one. Lookups by prefix answer in name order, compared as text
// without regard to case (ties keep the exact-text order).
class TextureRegistry {
public:
    void addTexture(const std::string& name, TexturePtr texture);
    // Adds each sub-texture of the atlas under its own name.
    void addAtlas(const std::shared_ptr<TextureAtlas>& atlas);
    void removeTexture(const std::string& name);
    bool has(const std::string& name) const { return textures_.count(name) != 0; }

    // The texture of that name, or null.
    TexturePtr getTexture(const std::string& name) const;
    std::vector<TexturePtr> getTextures(const std::string& prefix) const;
    std::vector<std::string> getNames(const std::string& prefix) const;
    std::size_t size() const { return textures_.size(); }

    // Forgets every texture.
    void purge() { textures_.clear(); }

    // Case-insensitive name order shared by atlases and registries.
    static bool nameLess(const std::string& a, const std::string& b);
    // The names in `map` that begin with `prefix`, in that order.
    static std::vector<std::string> namesWithPrefix(const std::map<std::string, TexturePtr>& map,
                                                    const std::string& prefix);

private:
    std::map<std::string, TexturePtr> textures_;
};

} // namespace platform
