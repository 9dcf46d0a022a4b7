/*
 * Keeps textures in a map by exact name, adding single ones or a whole atlas. Prefix queries first
 * collect names from the map, then sort them without regard to case, and texture lists follow that
 * order. The atlas uses the same helper, so both list names alike.
 */
#include "platform/display/TextureRegistry.h"

#include <algorithm>
#include <cctype>

namespace platform {

// Digits compare as text, so "run10" comes before "run2", and "run" comes before both. Names
// differing only in case fall back to exact order, so distinct names never tie.
bool TextureRegistry::nameLess(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

void TextureRegistry::addTexture(const std::string& name, TexturePtr texture) {
    if (!texture) return;
    textures_[name] = std::move(texture);
}

void TextureRegistry::addAtlas(const std::shared_ptr<TextureAtlas>& atlas) {
    if (!atlas) return;
    for (const std::string& n : atlas->getNames()) textures_[n] = atlas->getTexture(n);
}

void TextureRegistry::removeTexture(const std::string& name) { textures_.erase(name); }

TexturePtr TextureRegistry::getTexture(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

std::vector<std::string> TextureRegistry::getNames(const std::string& prefix) const {
    return namesWithPrefix(textures_, prefix);
}

std::vector<std::string> TextureRegistry::namesWithPrefix(const std::map<std::string, TexturePtr>& map,
                                                          const std::string& prefix) {
    std::vector<std::string> out;
    // The map is ordered by exact text; prefix matches are a contiguous range.
    for (auto it = map.lower_bound(prefix); it != map.end(); ++it) {
        if (it->first.compare(0, prefix.size(), prefix) != 0) break;
        out.push_back(it->first);
    }
    // The map's own order is case-sensitive, so the matches need sorting again.
    std::sort(out.begin(), out.end(), nameLess);
    return out;
}

std::vector<TexturePtr> TextureRegistry::getTextures(const std::string& prefix) const {
    std::vector<TexturePtr> out;
    for (const std::string& n : getNames(prefix)) out.push_back(textures_.at(n));
    return out;
}

} // namespace platform
