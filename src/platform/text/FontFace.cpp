/*
 * Opens one font file twice: through FreeType for glyph bitmaps, and through HarfBuzz for shaping,
 * metrics and character lookup. Glyph ids found by HarfBuzz go straight to FreeType, which works
 * because both read face 0 of the same file. Rasterising changes the size stored in the FreeType
 * face, so calls on one face must not overlap.
 */
#include "platform/text/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ot.h>
#include <hb.h>

#include "platform/events/PlatformLog.h"

namespace platform {

namespace {

FT_Library library() {
    // A failed start is kept as null and not tried again, so every later load returns null.
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) {
            logError("text: FreeType did not start");
            return static_cast<FT_Library>(nullptr);
        }
        return l;
    }();
    return lib;
}

} // namespace

std::unique_ptr<FontFace> FontFace::load(const std::filesystem::path& file, int id) {
    FT_Library lib = library();
    if (!lib) return nullptr;
    std::unique_ptr<FontFace> f(new FontFace());
    f->id_ = id;
    if (FT_New_Face(lib, file.c_str(), 0, &f->ft_) != 0) {
        // Keeps the destructor from releasing a face that did not open.
        f->ft_ = nullptr;
        logError("text: cannot open font " + file.filename().string());
        return nullptr;
    }
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(file.c_str());
    if (!blob) {
        logError("text: cannot read font " + file.filename().string());
        return nullptr;
    }
    hb_face_t* face = hb_face_create(blob, 0);
    // The face keeps its own reference to the blob, as the font does to the face, so the local
    // ones can go at once.
    hb_blob_destroy(blob);
    f->hb_ = hb_font_create(face);
    hb_face_destroy(face);
    const unsigned upem = hb_face_get_upem(hb_font_get_face(f->hb_));
    f->upem_ = upem ? static_cast<float>(upem) : 1000.0f;
    hb_font_set_scale(f->hb_, static_cast<int>(f->upem_), static_cast<int>(f->upem_));
    hb_font_extents_t ext{};
    // The descender comes negative, so its sign is flipped: at 1000 units per em, 1050 and -290
    // give 1.05 and 0.29. Without extents the member defaults stay.
    if (hb_font_get_h_extents(f->hb_, &ext)) {
        f->ascent_ = static_cast<float>(ext.ascender) / f->upem_;
        f->descent_ = static_cast<float>(-ext.descender) / f->upem_;
    }
    return f;
}

FontFace::~FontFace() {
    if (hb_) hb_font_destroy(hb_);
    if (ft_) FT_Done_Face(ft_);
}

std::uint32_t FontFace::glyphIndex(char32_t codepoint) const {
    hb_codepoint_t g = 0;
    if (hb_ && hb_font_get_nominal_glyph(hb_, codepoint, &g)) return g;
    return 0;
}

bool FontFace::hasGlyph(char32_t codepoint) const { return glyphIndex(codepoint) != 0; }

bool FontFace::rasterize(std::uint32_t glyph, int pixelSize, GlyphBitmap& out) const {
    if (!ft_ || pixelSize <= 0) return false;
    if (pixelSize_ != pixelSize) {
        if (FT_Set_Pixel_Sizes(ft_, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
        pixelSize_ = pixelSize;
    }
    // Light hinting keeps the outlines' horizontal metrics, which the
    // unhinted shaping positions rely on.
    if (FT_Load_Glyph(ft_, glyph, FT_LOAD_TARGET_LIGHT) != 0) return false;
    if (FT_Render_Glyph(ft_->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& bm = ft_->glyph->bitmap;
    out.width = static_cast<int>(bm.width);
    out.height = static_cast<int>(bm.rows);
    out.left = ft_->glyph->bitmap_left;
    out.top = ft_->glyph->bitmap_top;
    out.coverage.assign(static_cast<std::size_t>(out.width) * out.height, 0);
    for (int y = 0; y < out.height; ++y) {
        // Source rows are pitch bytes apart, which may exceed the width: with width 7 and pitch 8,
        // row 2 starts at byte 16 but is stored at 14.
        const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
        for (int x = 0; x < out.width; ++x) out.coverage[static_cast<std::size_t>(y) * out.width + x] = row[x];
    }
    return true;
}

} // namespace platform
