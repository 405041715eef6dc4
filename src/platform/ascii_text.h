// Comparisons of names and keys with a lower-case ASCII word, the case of
// ASCII letters aside (SameText's comparison), inline: they are made for
// every node or every text measured.
#pragma once

#include <cstddef>
#include <string_view>

// Whether `text` is the lower-case ASCII `word`.
inline bool same_text_as_lower(std::string_view text, std::string_view word) {
    if (text.size() != word.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != word[i]) return false;
    }
    return true;
}

// Whether `text` holds the lower-case ASCII `word` anywhere.
inline bool holds_text_as_lower(std::string_view text, std::string_view word) {
    for (std::size_t at = 0; at + word.size() <= text.size(); ++at)
        if (same_text_as_lower(text.substr(at, word.size()), word)) return true;
    return false;
}
