// The Farsi legal texts join the bound pieces of a word (the verb prefixes
// "mi" and "nami", the plural "ha", the "ye" after a final "he") with a
// zero-width non-joiner, so wrapping never leaves a piece alone on a line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lang/Strings.h"
#include "platform/text/TextLayout.h"

namespace {

using platform::TextLayout;

constexpr char32_t ZWNJ = 0x200C;
const std::u32string MI = U"\u0645\u06CC";            // the verb prefix "mi"
const std::u32string NAMI = U"\u0646\u0645\u06CC";    // its negation "nami"
const std::u32string HA = U"\u0647\u0627";            // the plural "ha" ("hay", "hayi" begin with it)
const std::u32string YE = U"\u06CC";                  // the "ye" after a word's final "he"

bool isBreakingSpace(char32_t c) { return c == U' ' || c == U'\n' || c == U'\t'; }

// The words of a text, split at spaces and line breaks only.
std::vector<std::u32string> words(const std::u32string& t) {
    std::vector<std::u32string> out;
    std::u32string w;
    for (char32_t c : t) {
        if (isBreakingSpace(c)) {
            if (!w.empty()) out.push_back(w);
            w.clear();
        } else {
            w.push_back(c);
        }
    }
    if (!w.empty()) out.push_back(w);
    return out;
}

bool startsWith(const std::u32string& s, const std::u32string& p) { return s.compare(0, p.size(), p) == 0; }

// A word that is only a bound piece: it belongs to the word beside it.
bool isLonePrefix(const std::u32string& w) { return w == MI || w == NAMI; }
bool isLoneSuffix(const std::u32string& w) {
    return w == YE || startsWith(w, HA);  // no word of these texts begins with "ha" on its own
}

struct LegalText {
    const char* name;
    std::u32string text;
};

std::vector<LegalText> farsiLegalTexts() {
    const Strings fa = Strings::farsi();
    return {{"privacy", TextLayout::decodeUtf8(fa.privacyPolicyText)},
            {"terms", TextLayout::decodeUtf8(fa.termsAndConditionsText)}};
}

TEST(LegalTexts, FarsiBoundPiecesAreJoinedToTheirWord) {
    for (const auto& [name, text] : farsiLegalTexts()) {
        SCOPED_TRACE(name);
        const auto ws = words(text);
        ASSERT_GT(ws.size(), 100u);
        std::size_t joined = 0;
        for (std::size_t i = 0; i < ws.size(); ++i) {
            EXPECT_FALSE(isLonePrefix(ws[i])) << "word " << i << " stands alone before "
                                              << TextLayout::encodeUtf8(i + 1 < ws.size() ? ws[i + 1] : U"");
            EXPECT_FALSE(isLoneSuffix(ws[i])) << "word " << i << ": " << TextLayout::encodeUtf8(ws[i]);
            for (char32_t c : ws[i]) joined += c == ZWNJ;
        }
        EXPECT_GT(joined, 10u) << "the pieces are joined with U+200C";
        // A non-joiner always stands between two letters of one word.
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] == ZWNJ) {
                ASSERT_TRUE(i > 0 && i + 1 < text.size());
                EXPECT_FALSE(isBreakingSpace(text[i - 1]) || isBreakingSpace(text[i + 1])) << "at " << i;
            }
    }
}

TEST(LegalTexts, WrappingNeverPartsAPieceFromItsWord) {
    for (const auto& [name, text] : farsiLegalTexts()) {
        for (float width : {180.0f, 260.0f, 333.0f, 420.0f, 560.0f}) {
            SCOPED_TRACE(std::string(name) + " at width " + std::to_string(width));
            platform::TextStyle style;
            style.format.size = 22;
            style.wrapWidth = width;
            const TextLayout layout = TextLayout::build(text, style);
            ASSERT_GT(layout.lines().size(), 5u);
            for (const auto& line : layout.lines()) {
                const auto ws = words(text.substr(line.first, line.end - line.first));
                if (ws.empty()) continue;
                EXPECT_FALSE(isLonePrefix(ws.back())) << "a line ends on a prefix at " << line.end;
                EXPECT_FALSE(isLoneSuffix(ws.front())) << "a line starts with a suffix at " << line.first;
                // Never a line boundary at a non-joiner.
                if (line.end > 0 && line.end < static_cast<int>(text.size())) {
                    EXPECT_NE(text[line.end - 1], ZWNJ) << line.end;
                    EXPECT_NE(text[line.end], ZWNJ) << line.end;
                }
            }
        }
    }
}

} // namespace
