#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// The characters a text input accepts, written as ranges and single
// characters ("A-Za-z0-9", "0-9\\+ "): a backslash makes the next
// character literal (a literal hyphen or backslash); a hyphen at either
// end stands for itself. No pattern accepts everything.
class TextRestrict {
public:
    TextRestrict() = default;  // accepts everything
    explicit TextRestrict(const std::string& utf8Pattern);
    static TextRestrict fromOptional(const std::optional<std::string>& pattern) {
        return pattern ? TextRestrict(*pattern) : TextRestrict();
    }

    bool acceptsAll() const { return all_; }
    bool accepts(char32_t c) const;
    // The characters of `text` this pattern accepts, in order.
    std::u32string filter(const std::u32string& text) const;

private:
    bool all_ = true;
    std::vector<std::pair<char32_t, char32_t>> ranges_;
};

} // namespace platform
