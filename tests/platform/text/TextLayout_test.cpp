#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/text/FontFace.h"
#include "platform/text/FontLibrary.h"
#include "platform/text/TextLayout.h"

using platform::FontLibrary;
using platform::TextAlign;
using platform::TextLayout;
using platform::TextStyle;

namespace {

const std::u32string BISHTAR = U"\u0628\u06CC\u0634\u062A\u0631";  // "more": five letters that all join
const std::u32string SALAM = U"\u0633\u0644\u0627\u0645";  // holds the lam-alef ligature
const std::u32string NAM = U"\u0646\u0627\u0645";
const std::u32string KHOB = U"\u062E\u0648\u0628";

std::u32string reversed(std::u32string s) { return {s.rbegin(), s.rend()}; }

TextStyle style(float size = 30) {
    TextStyle s;
    s.format.size = size;
    return s;
}

std::u32string visual(const std::u32string& text) {
    auto lines = TextLayout::build(text, style()).visualLines();
    return lines.empty() ? std::u32string() : lines.front();
}

} // namespace

TEST(TextLayout, FontsAreLoadedFromThePackagedFolder) {
    ASSERT_EQ(FontLibrary::instance().faces(false).size(), 2u);
    ASSERT_EQ(FontLibrary::instance().faces(true).size(), 2u);
    platform::FontFace* arabic = FontLibrary::instance().faceFor(U'\u0633', false, nullptr);
    platform::FontFace* latin = FontLibrary::instance().faceFor(U'a', false, nullptr);
    ASSERT_NE(arabic, latin);
    // Digits and spaces stay in the face of the run they are in.
    EXPECT_EQ(FontLibrary::instance().faceFor(U' ', false, arabic), arabic);
    EXPECT_EQ(FontLibrary::instance().faceFor(U' ', false, latin), latin);
}

TEST(TextLayout, FarsiLettersAreJoinedNotIsolated) {
    TextLayout word = TextLayout::build(BISHTAR, style());
    ASSERT_EQ(word.glyphs().size(), BISHTAR.size());
    for (const auto& g : word.glyphs()) {
        const char32_t ch = BISHTAR[g.cluster];
        TextLayout alone = TextLayout::build(std::u32string(1, ch), style());
        ASSERT_EQ(alone.glyphs().size(), 1u);
        EXPECT_NE(g.glyph, alone.glyphs()[0].glyph) << "letter " << g.cluster << " drawn in its isolated form";
        EXPECT_NE(g.glyph, 0u) << "missing glyph";
    }
}

TEST(TextLayout, VisualOrderUnderLeftToRightBase) {
    struct Case {
        const char* name;
        std::u32string text, expected;
    };
    const Case cases[] = {
        {"farsi word reads right to left", BISHTAR, reversed(BISHTAR)},
        {"latin unchanged", U"Hello 42!", U"Hello 42!"},
        // A Farsi run with a number in it: the number keeps its digit order
        // and stands before the word for a right-to-left reader.
        {"mixed", U"Hi " + BISHTAR + U" 123", U"Hi 123 " + reversed(BISHTAR)},
        // Without marks the whole Farsi phrase reads right to left...
        {"number between words", NAM + U" 12 " + KHOB, reversed(KHOB) + U" 12 " + reversed(NAM)},
        // ...while the stored marks keep the two runs in left-to-right display order.
        {"number between marks", NAM + U"\u200E 12 \u200F" + KHOB,
         reversed(NAM) + U"\u200E 12 " + reversed(U"\u200F" + KHOB)},
        // Neutral dots at the left end stay at the left end.
        {"leading dots", U"..." + KHOB, U"..." + reversed(KHOB)},
        // The lam-alef pair becomes one glyph; the word still reads right to left.
        {"ligature", SALAM, U"\u0645\u0644\u0633"},
    };
    for (const Case& c : cases) EXPECT_EQ(visual(c.text), c.expected) << c.name;
}

TEST(TextLayout, MeasuresHeadlessAndScalesWithSize) {
    TextLayout small = TextLayout::build("Measure me " + TextLayout::encodeUtf8(SALAM), style(20));
    TextLayout large = TextLayout::build("Measure me " + TextLayout::encodeUtf8(SALAM), style(40));
    ASSERT_GT(small.width(), 50.0f);
    EXPECT_NEAR(large.width(), 2 * small.width(), 0.01f * large.width());
    EXPECT_NEAR(large.height(), 2 * small.height(), 0.01f * large.height());
    // Farsi and Latin lines of one size are equally high.
    EXPECT_FLOAT_EQ(TextLayout::build(SALAM, style()).height(), TextLayout::build(U"Ag", style()).height());
    // An empty text still has the height of one line, and no width.
    TextLayout empty = TextLayout::build(U"", style());
    EXPECT_EQ(empty.width(), 0.0f);
    EXPECT_FLOAT_EQ(empty.height(), TextLayout::build(U"Ag", style()).height());
}

TEST(TextLayout, WordWrapKeepsWordsWhole) {
    const std::u32string text = U"one two three " + SALAM + U" " + KHOB + U" four";
    const float full = TextLayout::build(text, style()).width();
    TextStyle s = style();
    s.wrapWidth = full / 2.5f;
    TextLayout wrapped = TextLayout::build(text, s);
    ASSERT_GE(wrapped.lines().size(), 3u);
    int chars = 0;
    for (const auto& line : wrapped.lines()) {
        EXPECT_LE(line.width, s.wrapWidth + 0.01f);
        // Lines begin at a word start, never inside a word.
        EXPECT_TRUE(line.first == 0 || text[line.first - 1] == U' ') << line.first;
        chars += line.end - line.first;
    }
    EXPECT_EQ(chars, static_cast<int>(text.size()));
    // Each line is one line pitch below the previous one.
    const auto& ls = wrapped.lines();
    for (std::size_t i = 1; i < ls.size(); ++i)
        EXPECT_FLOAT_EQ(ls[i].baseline - ls[i - 1].baseline, ls[1].baseline - ls[0].baseline);

    // A word wider than the line is cut, and nothing is lost.
    s.wrapWidth = 40;
    TextLayout cut = TextLayout::build(U"Incomprehensibilities", s);
    EXPECT_GT(cut.lines().size(), 2u);
    EXPECT_EQ(cut.lines().back().end, 21);
    // Explicit line breaks always break.
    EXPECT_EQ(TextLayout::build(U"a\nb\r\nc", style()).lines().size(), 3u);
}

TEST(TextLayout, AlignmentInsideTheBox) {
    for (TextAlign a : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
        TextStyle s = style();
        s.align = a;
        s.boxWidth = 500;
        TextLayout l = TextLayout::build(U"short", s);
        const auto& line = l.lines()[0];
        const float expected = a == TextAlign::Left ? 0 : a == TextAlign::Center ? (500 - line.width) / 2 : 500 - line.width;
        EXPECT_FLOAT_EQ(line.x, expected);
        EXPECT_FLOAT_EQ(l.glyphs()[0].x, expected);
    }
}

TEST(TextLayout, BaselineFontSizeRaisesOnlyTheLineAboveTheBaseline) {
    TextStyle s = style(15);
    const float plain = TextLayout::build(U"x", s).lines()[0].baseline;
    s.baselineFontSize = 30;
    EXPECT_NEAR(TextLayout::build(U"x", s).lines()[0].baseline, 2 * plain, 0.01f);
    s.baselineFontSize = 5;  // smaller than the text: no effect
    EXPECT_FLOAT_EQ(TextLayout::build(U"x", s).lines()[0].baseline, plain);
}

TEST(TextLayout, MalformedUtf8ReadsAsReplacementCharacters) {
    EXPECT_EQ(TextLayout::decodeUtf8("a\xff" "b\xc3"), U"a\uFFFDb\uFFFD");
    EXPECT_EQ(TextLayout::decodeUtf8("\xe0\x80\x80"), U"\uFFFD\uFFFD\uFFFD");  // overlong
    EXPECT_EQ(TextLayout::decodeUtf8(TextLayout::encodeUtf8(U"x\u0633\U0001F600")), U"x\u0633\U0001F600");
}

namespace {

float widthOf(const std::u32string& text) { return TextLayout::build(text, style()).width(); }

// The characters of each laid-out line, in stored order.
std::vector<std::u32string> logicalLines(const std::u32string& text, float wrapWidth) {
    TextStyle s = style();
    s.wrapWidth = wrapWidth;
    const TextLayout layout = TextLayout::build(text, s);
    std::vector<std::u32string> out;
    for (const auto& line : layout.lines()) out.push_back(text.substr(line.first, line.end - line.first));
    return out;
}

std::string utf8(const std::vector<std::u32string>& lines) {
    std::string out;
    for (const auto& l : lines) out += "[" + TextLayout::encodeUtf8(l) + "]";
    return out;
}

} // namespace

TEST(TextLayout, WebAddressesBreakOnlyWhereNothingElseFits) {
    const std::u32string link = U"https://t.me/pocketline";
    struct Case {
        const char* name;
        std::u32string text;
        float wrap;  // the line width
        std::vector<std::u32string> lines;
    };
    const Case cases[] = {
        // The whole address fits a line: the break comes before it.
        {"address moves whole", U"Join us: " + link, widthOf(link) + 1, {U"Join us: ", link}},
        {"text after the address", U"see " + link + U" today", widthOf(U"see " + link) + 1,
         {U"see " + link + U" ", U"today"}},
        // A hyphen inside the address is no reason to cut it.
        {"hyphen in the address", U"go https://my-site.example/x", widthOf(U"https://my-site.example/x") + 1,
         {U"go ", U"https://my-site.example/x"}},
        // Wider than a line: cut after a slash that fits, never inside "://".
        {"over-long address", U"Join " + link, widthOf(U"https://t.me/") + 1,
         {U"Join ", U"https://t.me/", U"pocketline"}},
        {"after the scheme", link, widthOf(U"https://t.m"), {U"https://", U"t.me/", U"pocketline"}},
        // Narrower than the scheme with its separator: the cut falls before the colon.
        {"narrower than the scheme", U"https://t", widthOf(U"https:/") + 1, {U"https", U"://t"}},
        // Words with a slash that are no addresses still break at it.
        {"plain slash", U"and/or", widthOf(U"and/") + 1, {U"and/", U"or"}},
    };
    for (const Case& c : cases) {
        const auto got = logicalLines(c.text, c.wrap);
        EXPECT_EQ(got, c.lines) << c.name << ": " << utf8(got);
    }
}

TEST(TextLayout, NoWidthCutsInsideTheSchemeSeparator) {
    const std::u32string text = U"Write to https://t.me/pocketline_support or mail://x";
    const float full = widthOf(text);
    for (float wrap = 8; wrap < full + 10; wrap += 3) {
        TextStyle s = style();
        s.wrapWidth = wrap;
        const TextLayout layout = TextLayout::build(text, s);
        std::u32string joined;
        for (const auto& line : layout.lines()) {
            const int k = line.end;
            if (k > 0 && k < static_cast<int>(text.size())) {
                const bool inside = (text[k - 1] == U':' && text[k] == U'/') ||
                                    (k >= 2 && text[k - 2] == U':' && text[k - 1] == U'/' && text[k] == U'/');
                EXPECT_FALSE(inside) << "width " << wrap << " breaks at " << k;
            }
            joined += text.substr(line.first, line.end - line.first);
        }
        EXPECT_EQ(joined, text) << "width " << wrap;
    }
}
