/*
 * Parses a pattern once into inclusive character ranges, which accepts() and filter() then search
 * in turn. Single characters are stored as ranges of one. An object built without a pattern skips
 * the search and takes everything, whereas an empty pattern leaves no ranges and takes nothing.
 */
#include "platform/controls/TextRestrict.h"

#include "platform/text/TextLayout.h"

namespace platform {

TextRestrict::TextRestrict(const std::string& utf8Pattern) : all_(false) {
    const std::u32string p = TextLayout::decodeUtf8(utf8Pattern);
    // Read one character, honouring the escape; sets `escaped`.
    std::size_t i = 0;
    auto next = [&](bool& escaped) -> char32_t {
        escaped = false;
        // A backslash at the very end has nothing to escape and stands for itself.
        if (p[i] == U'\\' && i + 1 < p.size()) {
            escaped = true;
            i += 2;
            return p[i - 1];
        }
        return p[i++];
    };
    while (i < p.size()) {
        bool esc = false;
        const char32_t lo = next(esc);
        // A range needs an unescaped hyphen with a character after it.
        if (i + 1 < p.size() && p[i] == U'-') {
            ++i;
            bool esc2 = false;
            const char32_t hi = next(esc2);
            // Ends given backwards are swapped, so "z-a" means the same as "a-z"; accepts() relies
            // on the lower end coming first.
            if (lo <= hi)
                ranges_.emplace_back(lo, hi);
            else
                ranges_.emplace_back(hi, lo);
            continue;
        }
        ranges_.emplace_back(lo, lo);
    }
}

bool TextRestrict::accepts(char32_t c) const {
    if (all_) return true;
    for (const auto& [lo, hi] : ranges_)
        if (c >= lo && c <= hi) return true;
    return false;
}

std::u32string TextRestrict::filter(const std::u32string& text) const {
    if (all_) return text;
    std::u32string out;
    for (char32_t c : text)
        if (accepts(c)) out.push_back(c);
    return out;
}

} // namespace platform
