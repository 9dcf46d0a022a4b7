#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

struct FT_FaceRec_;
struct hb_font_t;

namespace platform {

// A coverage bitmap of one glyph at one pixel size, placed relative to the
// pen position on the baseline (left and top in pixels, y up).
struct GlyphBitmap {
    int width = 0, height = 0;
    int left = 0, top = 0;
    std::vector<std::uint8_t> coverage;  // width*height, top row first
};

// One font file: FreeType for outlines and rasters, HarfBuzz for shaping.
// Metrics are given per unit of font size (multiply by the size).
class FontFace {
public:
    // Null (logged) when the file is missing or not a font.
    static std::unique_ptr<FontFace> load(const std::filesystem::path& file, int id);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    int id() const { return id_; }
    bool hasGlyph(char32_t codepoint) const;
    std::uint32_t glyphIndex(char32_t codepoint) const;
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }  // positive, below the baseline
    float unitsPerEm() const { return upem_; }
    // The HarfBuzz font scaled to font units.
    hb_font_t* hbFont() const { return hb_; }
    // Renders a glyph at an integral pixel size; false when it cannot.
    bool rasterize(std::uint32_t glyph, int pixelSize, GlyphBitmap& out) const;

private:
    FontFace() = default;
    int id_ = 0;
    FT_FaceRec_* ft_ = nullptr;
    hb_font_t* hb_ = nullptr;
    float ascent_ = 0.8f, descent_ = 0.2f, upem_ = 1000;
    mutable int pixelSize_ = 0;
};

} // namespace platform
