#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

namespace platform {

class FontFace;
class TextureBase;

// Rasterised glyphs packed into a few shared pages, one texture each, so that
// every text on screen draws from the same textures and batches together.
// Pages grow on demand; when they are all full the atlas starts afresh
// (`generation()` changes and every text asks again).
class GlyphAtlas {
public:
    static constexpr int PAGE_SIZE = 512;
    static constexpr int MAX_PAGES = 4;

    struct Entry {
        int page = -1;  // -1: nothing to draw (a space)
        int x = 0, y = 0, width = 0, height = 0;  // pixels in the page
        int left = 0, top = 0;                    // bitmap offset from the pen, y up
        std::uint64_t version = 0;                // the page version that first holds it
    };

    static GlyphAtlas& instance();

    // The glyph at an integral pixel size, rasterised on first use.
    const Entry& glyph(FontFace* face, std::uint32_t glyphId, int pixelSize);
    // The page's texture holding at least every glyph up to `version`.
    const std::shared_ptr<TextureBase>& texture(int page, std::uint64_t version);

    std::uint64_t generation() const { return generation_; }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    std::size_t glyphCount() const { return entries_.size(); }
    // Textures built so far (tests and benchmarks).
    std::uint64_t uploads() const { return uploads_; }
    void clear();

private:
    GlyphAtlas() = default;
    struct Page {
        std::vector<std::uint8_t> coverage;
        int shelfX = 0, shelfY = 0, shelfH = 0;
        std::uint64_t version = 0;  // bumps with every added glyph
        std::uint64_t builtVersion = 0;
        std::shared_ptr<TextureBase> texture;
    };
    bool place(Page& p, int w, int h, int& x, int& y);

    struct Key {
        const FontFace* face;
        std::uint32_t glyph;
        int size;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<const void*>()(k.face) ^ (static_cast<std::size_t>(k.glyph) * 2654435761u) ^
                   (static_cast<std::size_t>(k.size) << 40);
        }
    };
    std::unordered_map<Key, Entry, KeyHash> entries_;
    std::vector<Page> pages_;
    // Textures replaced lately: a batch that still names one may not have
    // been drawn yet (a renderer may replay the frame at its end), so those
    // of the frame under way all stay, however many.
    struct Retired {
        std::uint64_t frame;
        std::shared_ptr<TextureBase> texture;
    };
    void retire(std::shared_ptr<TextureBase> texture);
    std::deque<Retired> retired_;
    std::uint64_t generation_ = 1, uploads_ = 0;
};

} // namespace platform
