/*
 * Turns text into glyphs placed on lines. build() splits the text at line breaks and hands each
 * paragraph to layoutParagraph(), which finds bidi levels and faces, measures, breaks lines,
 * reorders their runs and shapes them with HarfBuzz. Lines and glyphs are appended while penY_
 * moves down, so paragraphs must come from top to bottom. Alignment waits until the last line is
 * known, because the widest line may serve as the box. Indices count from the paragraph's start
 * while it is laid out and from the whole text's start in the results. Shaping uses one shared
 * buffer, so two threads must not lay out text at once.
 */
#include "platform/text/TextLayout.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>

#include "platform/text/FontFace.h"
#include "platform/text/FontLibrary.h"

namespace platform {

namespace {

// A no-break space (U+00A0) is not in the list, so it neither offers a break nor is trimmed from a
// line's end.
bool isSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000 || c == 0x200B; }

// Break opportunities: after spaces, after a hyphen or slash that ends a word part.
bool canBreakAfter(const char32_t* t, int i, int n) {
    if (isSpace(t[i])) return true;
    // "well-known" may break after its hyphen, while the hyphens in "a - b" and " -5" offer no
    // break of their own.
    if ((t[i] == U'-' || t[i] == U'/') && i + 1 < n && !isSpace(t[i + 1]) && i > 0 && !isSpace(t[i - 1])) return true;
    return false;
}

// Web addresses ("scheme://..."): a word that holds "://". The word breaks
// before the address rather than inside it; inside it only when the address
// alone is wider than the line, and never within the "://".
struct Addresses {
    std::vector<char> inAddress;      // the character belongs to an address
    std::vector<char> noBreakBefore;  // the character is a slash of a "://"
};

Addresses findAddresses(const char32_t* t, int n) {
    Addresses a{std::vector<char>(n, 0), std::vector<char>(n, 0)};
    int i = 0;
    while (i < n) {
        if (isSpace(t[i])) {
            ++i;
            continue;
        }
        int end = i;
        bool address = false;
        while (end < n && !isSpace(t[end])) {
            if (t[end] == U':' && end + 2 < n && t[end + 1] == U'/' && t[end + 2] == U'/') {
                address = true;
                a.noBreakBefore[end + 1] = a.noBreakBefore[end + 2] = 1;
            }
            ++end;
        }
        // The entire word is marked, with any bracket or other character that touches the address.
        if (address) std::fill(a.inAddress.begin() + i, a.inAddress.begin() + end, 1);
        i = end;
    }
    return a;
}

// A copy of the shaper's results, needed because the next shape() call clears the shared buffer.
struct Shaped {
    std::vector<hb_glyph_info_t> info;
    std::vector<hb_glyph_position_t> pos;
};

hb_buffer_t* sharedBuffer() {
    static hb_buffer_t* b = hb_buffer_create();
    return b;
}

// Shapes t[start, start+len) with the whole paragraph as context.
void shape(const char32_t* t, int n, int start, int len, FontFace* face, bool rtl, Shaped& out) {
    out.info.clear();
    out.pos.clear();
    if (!face || len <= 0) return;
    hb_buffer_t* buf = sharedBuffer();
    hb_buffer_clear_contents(buf);
    static_assert(sizeof(hb_codepoint_t) == sizeof(char32_t));
    // Only the run is shaped, but the characters around it are passed as context, so Arabic
    // letters at its edges still join correctly. Cluster values are therefore indices into the
    // paragraph, not into the run.
    hb_buffer_add_codepoints(buf, reinterpret_cast<const hb_codepoint_t*>(t), n, static_cast<unsigned>(start),
                             len);
    hb_buffer_set_direction(buf, rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    // Marks are not merged with their base letter beforehand, so clusters stay as fine as single
    // characters and still run in one direction.
    hb_buffer_set_cluster_level(buf, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
    bool arabic = false;
    // One Arabic character makes the whole run Arabic; a run without one is shaped as Latin.
    for (int i = start; i < start + len && !arabic; ++i) arabic = FontLibrary::isArabicScript(t[i]);
    hb_buffer_set_script(buf, arabic ? HB_SCRIPT_ARABIC : HB_SCRIPT_LATIN);
    static hb_language_t fa = hb_language_from_string("fa", -1);
    static hb_language_t en = hb_language_from_string("en", -1);
    hb_buffer_set_language(buf, arabic ? fa : en);
    hb_shape(face->hbFont(), buf, nullptr, 0);
    unsigned count = 0;
    hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
    hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
    out.info.assign(info, info + count);
    out.pos.assign(pos, pos + count);
}

// Neighbouring characters [start, end) that share a level and a face and so can be shaped in one
// call. An odd level reads right to left.
struct Run {
    int start, end;
    int level;
    FontFace* face;
};

} // namespace

std::u32string TextLayout::decodeUtf8(const std::string& s) {
    std::u32string out;
    out.reserve(s.size());
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        // Stays 0 for a stray continuation byte or a lead byte of 0xF8 and above, which then
        // counts as malformed.
        int len = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            cp = c, len = 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F, len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F, len = 3;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07, len = 4;
        }
        bool ok = len > 0 && i + len <= n;
        for (int k = 1; ok && k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // The smallest code point each length may hold. 0xC0 0x80 decodes to 0, below the 0x80
        // required of two bytes, and is rejected as overlong.
        static const char32_t minFor[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (ok && (cp < minFor[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            out.push_back(0xFFFD);
            // Skipping a single byte lets decoding resume at the next good lead byte. A three-byte
            // character cut off after two bytes gives two U+FFFD.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

std::string TextLayout::encodeUtf8(const std::u32string& t) {
    std::string out;
    out.reserve(t.size());
    for (char32_t c : t) {
        // Surrogates and values past U+10FFFF have no valid UTF-8 form, so they are replaced
        // before the length is chosen.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            // U+20AC becomes 0xE2 0x82 0xAC: the top 4 bits, then two groups of 6.
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

TextLayout TextLayout::build(const std::string& utf8, const TextStyle& style) {
    return build(decodeUtf8(utf8), style);
}

TextLayout TextLayout::build(const std::u32string& text, const TextStyle& style) {
    TextLayout l;
    l.text_ = text;
    l.style_ = style;
    const int n = static_cast<int>(text.size());
    int start = 0;
    // The extra step at i == n closes the last paragraph: an empty text still gives one empty
    // line, and "a\n" gives two lines.
    for (int i = 0; i <= n; ++i) {
        if (i == n || text[i] == U'\n') {
            int end = i;
            if (end > start && text[end - 1] == U'\r') --end;
            l.layoutParagraph(start, end);
            start = i + 1;
        }
    }
    // Alignment inside the box.
    float box = style.boxWidth > 0 ? style.boxWidth : (style.wrapWidth > 0 ? style.wrapWidth : l.width_);
    for (TextLine& line : l.lines_) {
        float dx = 0;
        if (style.align == TextAlign::Center)
            dx = (box - line.width) / 2;
        else if (style.align == TextAlign::Right)
            dx = box - line.width;
        line.x = dx;
        for (int g = line.glyphBegin; g < line.glyphEnd; ++g) l.glyphs_[g].x += dx;
    }
    l.height_ = l.penY_;
    return l;
}

// Appends the lines of text_[first, end). Levels and faces cut the runs, runs give the widths,
// widths give the breaks, and each line is then shaped from its own runs. Changing this order
// breaks the step that follows.
void TextLayout::layoutParagraph(int first, int end) {
    const float size = style_.format.size;
    FontLibrary& lib = FontLibrary::instance();
    FontFace* primary = lib.primary(style_.format.bold);
    const float ascRatio = primary ? primary->ascent() : 0.8f;
    const float descRatio = primary ? primary->descent() : 0.2f;
    // With ratio 0.8, size 20 and baseline size 30 the ascent is 24 instead of 16. The descent
    // follows the format's size alone.
    const float ascent = std::max(ascRatio * size, ascRatio * style_.baselineFontSize);
    const float descent = descRatio * size;

    // Needs the line's glyphs to be in glyphs_ already, since it moves them down to the baseline.
    // Leading goes between lines, across paragraphs too, but not above the first.
    auto addLine = [&](TextLine line) {
        if (!lines_.empty()) penY_ += style_.leading;
        line.top = penY_;
        line.baseline = penY_ + ascent;
        line.bottom = line.baseline + descent;
        for (int g = line.glyphBegin; g < line.glyphEnd; ++g) glyphs_[g].y += line.baseline;
        penY_ = line.bottom;
        width_ = std::max(width_, line.width);
        lines_.push_back(line);
    };

    const int n = end - first;
    // An empty paragraph, or a missing primary face, still adds a line of full height without
    // glyphs, so blank lines keep their space.
    if (n <= 0 || !primary) {
        TextLine line;
        line.first = line.end = first;
        line.glyphBegin = line.glyphEnd = static_cast<int>(glyphs_.size());
        addLine(line);
        return;
    }
    const char32_t* t = text_.data() + first;

    // Bidi levels under a left-to-right base direction.
    std::vector<FriBidiCharType> types(n);
    std::vector<FriBidiBracketType> brackets(n);
    std::vector<FriBidiLevel> levels(n);
    static_assert(sizeof(FriBidiChar) == sizeof(char32_t));
    const auto* fc = reinterpret_cast<const FriBidiChar*>(t);
    fribidi_get_bidi_types(fc, n, types.data());
    fribidi_get_bracket_types(fc, n, types.data(), brackets.data());
    FriBidiParType dir = FRIBIDI_PAR_LTR;
    // FriBidi returns 0 on failure; the paragraph is then treated as left to right throughout.
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &dir, levels.data()) == 0)
        std::fill(levels.begin(), levels.end(), 0);

    // Faces per character.
    std::vector<FontFace*> faces(n);
    FontFace* prev = nullptr;
    for (int i = 0; i < n; ++i) faces[i] = prev = lib.faceFor(t[i], style_.format.bold, prev);

    // Advances per character from shaping the whole paragraph, run by run.
    auto runsOf = [&](int s, int e, const std::vector<FriBidiLevel>& lv) {
        std::vector<Run> runs;
        for (int i = s; i < e; ++i) {
            if (!runs.empty() && runs.back().level == lv[i] && runs.back().face == faces[i])
                runs.back().end = i + 1;
            else
                runs.push_back({i, i + 1, lv[i], faces[i]});
        }
        return runs;
    };
    std::vector<float> adv(n, 0.0f);
    // Marks characters where a glyph cluster begins. A cut anywhere else would split characters
    // that share a glyph, such as a ligature.
    std::vector<char> clusterStart(n, 0);
    Shaped shaped;
    // Without wrapping the paragraph is one line: its glyphs give the widths.
    const bool wraps = style_.wrapWidth > 0;
    if (wraps) {
        for (const Run& r : runsOf(0, n, levels)) {
            // Converts font units to the text's units: at size 30 and 1000 units per em, an
            // advance of 500 becomes 15.
            const float sc = size / r.face->unitsPerEm();
            shape(t, n, r.start, r.end - r.start, r.face, r.level & 1, shaped);
            for (std::size_t g = 0; g < shaped.info.size(); ++g) {
                const int c = static_cast<int>(shaped.info[g].cluster);
                if (c >= 0 && c < n) {
                    // Glyphs of one cluster add up on its first character and the characters fused
                    // into it keep 0, so summing over characters gives the glyphs' total advance.
                    adv[c] += shaped.pos[g].x_advance * sc;
                    clusterStart[c] = 1;
                }
            }
        }
    }

    // Line breaking: at the last word break that fits; failing that, inside
    // a web address; failing that, the word is cut at a cluster start.
    const float wrap = style_.wrapWidth;
    const Addresses addresses = wraps ? findAddresses(t, n) : Addresses{};
    int s = 0;
    while (s < n) {
        int e = n;
        float w = 0;
        int lastOk = -1, lastInAddress = -1;
        for (int j = s; j < n; ++j) {
            const float nw = w + adv[j];
            // Spaces may run past the edge, and 0.01 absorbs rounding in the sum. The j > s test
            // gives each line at least one character, without which the outer loop could not
            // advance.
            if (wrap > 0 && !isSpace(t[j]) && nw > wrap + 0.01f && j > s) {
                if (lastOk >= s) {
                    // With a wrap of 50 and 10 per character, "ab cdefg" overflows at "e" with 60.
                    // The last break is the space at 2, so the next line starts at 3, the "c".
                    e = lastOk + 1;
                } else if (lastInAddress >= s) {
                    e = lastInAddress + 1;
                } else {
                    // The cut moves back to a cluster start outside "://", but keeps at least one
                    // character on the line.
                    e = j;
                    while (e > s + 1 && (!clusterStart[e] || addresses.noBreakBefore[e])) --e;
                    // A line narrower than one character still keeps "://" whole.
                    while (e < n && addresses.noBreakBefore[e]) ++e;
                }
                break;
            }
            w = nw;
            if (canBreakAfter(t, j, n)) {
                if (wraps && addresses.inAddress[j] && !isSpace(t[j])) {
                    // j + 1 is in range, because canBreakAfter() accepts a hyphen or slash only
                    // when a character follows. The test turns down the first slash of "://".
                    if (!addresses.noBreakBefore[j + 1]) lastInAddress = j;
                } else {
                    lastOk = j;
                }
            }
        }

        // Trailing white space sits at the base level (and is not measured).
        // Lines only move forward, so the levels are changed in place: a copy
        // per line would make long wrapped paragraphs quadratic.
        std::vector<FriBidiLevel>& lv = levels;
        int trail = e;
        while (trail > s && isSpace(t[trail - 1])) --trail;
        // At an odd level these spaces would be reversed to the left of right-to-left text and
        // push it away from the line's start. Level 0 keeps them at the right end.
        for (int k = trail; k < e; ++k) lv[k] = 0;
        std::vector<Run> runs = runsOf(s, e, lv);
        // Visual order: from the highest level down to the lowest odd one,
        // reverse every stretch of runs at that level or above.
        int maxLevel = 0, minOdd = 255;
        for (const Run& r : runs) {
            maxLevel = std::max(maxLevel, r.level);
            if (r.level & 1) minOdd = std::min(minOdd, r.level);
        }
        // Runs A B C D at levels 0 1 2 1: level 2 reverses C alone, level 1 reverses B C D, giving
        // A D C B. Glyphs inside a right-to-left run already come from HarfBuzz in visual order.
        // Without an odd level, minOdd stays 255 and the loop does not run.
        for (int level = maxLevel; level >= minOdd && level > 0; --level) {
            std::size_t i = 0;
            while (i < runs.size()) {
                if (runs[i].level < level) {
                    ++i;
                    continue;
                }
                std::size_t j = i;
                while (j < runs.size() && runs[j].level >= level) ++j;
                std::reverse(runs.begin() + static_cast<std::ptrdiff_t>(i), runs.begin() + static_cast<std::ptrdiff_t>(j));
                i = j;
            }
        }

        TextLine line;
        line.first = first + s;
        line.end = first + e;
        line.glyphBegin = static_cast<int>(glyphs_.size());
        float pen = 0;
        for (const Run& r : runs) {
            const float sc = size / r.face->unitsPerEm();
            shape(t, n, r.start, r.end - r.start, r.face, r.level & 1, shaped);
            for (std::size_t g = 0; g < shaped.info.size(); ++g) {
                PlacedGlyph pg;
                pg.face = r.face;
                pg.glyph = shaped.info[g].codepoint;
                // Offsets shift only the drawn glyph, such as a mark over its letter; the pen
                // moves by the advance alone. HarfBuzz counts y upwards, hence the minus below.
                pg.x = pen + shaped.pos[g].x_offset * sc;
                pg.y = -shaped.pos[g].y_offset * sc;  // baseline added with the line
                pg.advance = shaped.pos[g].x_advance * sc;
                pg.cluster = first + static_cast<int>(shaped.info[g].cluster);
                // The measuring pass ran only for wrapped text, so an unwrapped line collects its
                // advances here, in time for the sum below.
                if (!wraps && shaped.info[g].cluster < static_cast<unsigned>(n)) adv[shaped.info[g].cluster] += pg.advance;
                pen += pg.advance;
                glyphs_.push_back(pg);
            }
        }
        line.glyphEnd = static_cast<int>(glyphs_.size());
        float measured = 0;
        // Trailing spaces have glyphs but add no width, so they do not shift centred or
        // right-aligned text.
        for (int k = s; k < trail; ++k) measured += adv[k];
        line.width = measured;
        addLine(line);  // glyph y offsets are relative to the baseline until here
        s = e;
    }
}

std::vector<std::u32string> TextLayout::visualLines() const {
    std::vector<std::u32string> out;
    for (const TextLine& line : lines_) {
        std::u32string v;
        int last = -1;
        for (int g = line.glyphBegin; g < line.glyphEnd; ++g) {
            const int c = glyphs_[g].cluster;
            // Glyphs of one cluster stand side by side, so comparing with the previous one is
            // enough. A ligature yields just its first character.
            if (c == last) continue;
            last = c;
            if (c >= 0 && c < static_cast<int>(text_.size())) v.push_back(text_[c]);
        }
        out.push_back(v);
    }
    return out;
}

} // namespace platform
