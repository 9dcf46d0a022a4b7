#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "platform/text/TextFormat.h"

namespace platform {

class FontFace;

// How a block of text is laid out.
struct TextStyle {
    TextFormat format;
    TextAlign align = TextAlign::Left;
    // Lines break at word boundaries to fit this width; 0 or less: only at
    // line breaks in the text. A word wider than the width is cut.
    float wrapWidth = 0;
    // The box width that alignment uses; 0 or less: the wrap width, else the
    // widest line.
    float boxWidth = 0;
    // A line is never shorter above its baseline than this size's ascent
    // (0: the format's size alone decides).
    float baselineFontSize = 0;
    // Extra space between lines.
    float leading = 0;
    bool operator==(const TextStyle&) const = default;
};

// One shaped glyph: its face, glyph id, pen position on its baseline in the
// text's own units, and the index of the character it came from.
struct PlacedGlyph {
    FontFace* face = nullptr;
    std::uint32_t glyph = 0;
    float x = 0, y = 0;
    float advance = 0;
    int cluster = 0;
};

// One laid-out line: its characters [first, end), its glyphs
// [glyphBegin, glyphEnd) in visual order, left to right.
struct TextLine {
    int first = 0, end = 0;
    int glyphBegin = 0, glyphEnd = 0;
    float x = 0;         // left edge after alignment
    float width = 0;     // without trailing spaces
    float baseline = 0;  // y of the baseline
    float top = 0, bottom = 0;
};

// Shapes, orders and breaks text. Every paragraph has a left-to-right base
// direction (the stored order of the texts); right-to-left runs (Arabic
// script, U+200F) read right to left inside it and U+200E/U+200F steer the
// neutral characters between runs. Works without a window.
class TextLayout {
public:
    TextLayout() = default;
    // UTF-8 text; malformed bytes read as U+FFFD; "\n" and "\r\n" break lines.
    static TextLayout build(const std::string& utf8, const TextStyle& style);
    static TextLayout build(const std::u32string& text, const TextStyle& style);

    const std::u32string& text() const { return text_; }
    const std::vector<PlacedGlyph>& glyphs() const { return glyphs_; }
    const std::vector<TextLine>& lines() const { return lines_; }
    // The widest line and the height of all lines.
    float width() const { return width_; }
    float height() const { return height_; }
    const TextStyle& style() const { return style_; }

    // The characters of each line in visual order, left to right (tests and
    // caret placement): the cluster of every glyph, first of each cluster.
    std::vector<std::u32string> visualLines() const;

    static std::u32string decodeUtf8(const std::string& utf8);
    static std::string encodeUtf8(const std::u32string& text);

private:
    void layoutParagraph(int first, int end);
    std::u32string text_;
    TextStyle style_;
    std::vector<PlacedGlyph> glyphs_;
    std::vector<TextLine> lines_;
    float width_ = 0, height_ = 0;
    float penY_ = 0;
};

} // namespace platform
